#!/usr/bin/env python3
"""The layer check on small source trees: each case is one include in one file."""
import importlib.machinery
import importlib.util
import pathlib
import sys
import tempfile
import unittest

SCRIPT = pathlib.Path(sys.argv.pop(1) if len(sys.argv) > 1 else "scripts/check-layers")
loader = importlib.machinery.SourceFileLoader("check_layers", str(SCRIPT))
check_layers = importlib.util.module_from_spec(importlib.util.spec_from_loader("check_layers", loader))
loader.exec_module(check_layers)

FOLDERS = ["platform", "common", "editor", "elements", "menus", "pages", "links", "services",
           "transfer", "websites", "app", "setup", "uninstall", "helpviewer", "player"]

# (file, included header, whether the include reaches above its layer); a
# header in angle brackets is written so, any other in quotes.
CASES = [
    ("links/a.cpp", "pages/site_tree.h", False),
    ("pages/a.cpp", "links/frm_collegamento.h", True),
    ("pages/a.cpp", "services/frm_accesso.h", True),
    ("elements/a.cpp", "links/frm_tipo_collegamento.h", True),
    ("elements/a.cpp", "menus/menu_files.h", True),
    ("menus/a.cpp", "elements/element_snippets.h", False),
    ("transfer/a.cpp", "websites/close_website.h", True),
    ("websites/a.cpp", "transfer/frm_connessione_remota2.h", False),
    ("editor/a.h", "pages/site_tree.h", True),
    ("common/a.h", "editor/main_form.h", True),
    ("app/a.cpp", "setup/install_engine.h", False),
    ("setup/a.cpp", "editor/main_form.h", True),
    ("uninstall/a.cpp", "common/registry.h", False),
    ("helpviewer/a.cpp", "common/registry.h", True),
    ("player/a.cpp", "uninstall/uninstall.h", False),
    ("platform/files/a.cpp", "platform/views/dialog_wiring.h", True),
    ("platform/views/a.cpp", "platform/files/win_files.h", False),
    ("platform/files/a.cpp", "common/help.h", True),
    ("pages/a.cpp", "<links/frm_collegamento.h>", True),
    ("common/a.h", "<editor/main_form.h>", True),
    ("platform/files/a.cpp", "<platform/views/dialog_wiring.h>", True),
    ("links/a.cpp", "<pages/site_tree.h>", False),
    ("pages/a.cpp", "<QtWidgets/QDialog>", False),
]


def tree(root: pathlib.Path, folders=FOLDERS):
    for folder in folders:
        (root / folder).mkdir(parents=True, exist_ok=True)


class CheckLayers(unittest.TestCase):
    def test_each_include_against_the_order(self):
        for file, header, reaches_up in CASES:
            with self.subTest(file=file, header=header), tempfile.TemporaryDirectory() as tmp:
                root = pathlib.Path(tmp)
                tree(root)
                path = root / file
                path.parent.mkdir(parents=True, exist_ok=True)
                spelled = header if header.startswith("<") else f'"{header}"'
                path.write_text(f'#include {spelled}\n#include <QString>\n', encoding="utf-8")
                faults = check_layers.faults_in(root)
                self.assertEqual(bool(faults), reaches_up, faults)
                if reaches_up:
                    self.assertIn(f"{file}:1:", faults[0])

    def test_a_folder_outside_the_order_is_reported(self):
        with tempfile.TemporaryDirectory() as tmp:
            root = pathlib.Path(tmp)
            tree(root, FOLDERS + ["extras"])
            self.assertEqual(check_layers.faults_in(root), ["extras/: not placed in the layer order"])


if __name__ == "__main__":
    unittest.main()
