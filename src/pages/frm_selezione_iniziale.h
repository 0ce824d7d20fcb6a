#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QGroupBox;
class QKeyEvent;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace veld {

// The interface model chooser: a blank page or one of the website's saved
// models. Loaded on first use; unloads itself when it answers.
class Frm_Selezione_Iniziale : public QDialog {
    Q_OBJECT
public:
    // The window, loaded (hidden) when it is not yet.
    static Frm_Selezione_Iniziale &instance();
    static bool isLoaded();
    // Destroys the window at once.
    static void unloadNow();

    QPushButton *cmdHelp;
    QGroupBox *Frame1;
    QRadioButton *optPaginaVuota;
    QGroupBox *Frame2;
    QRadioButton *optApriEsistente;
    QListWidget *Elenco;
    QPushButton *Ok;
    QPushButton *Annulla;

    // Lists the website's models; selects the first, or "Blank Page" when none.
    void fCaricaModelli();
    // Preset answers without showing the window.
    void Slide();
    void Website();

    void Ok_Click();
    void Elenco_DblClick();
    void Annulla_Click();
    void cmdHelp_Click();
    void optPaginaVuota_Click();
    void optApriEsistente_Click();
    // Key codes: 27 Esc, 112 F1.
    void Form_KeyDown(int KeyCode);

    // The model file behind each list row.
    QStringList modelFiles;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit Frm_Selezione_Iniziale(QWidget *parent = nullptr);
    ~Frm_Selezione_Iniziale() override;
    void unload(bool closeBox);
};

// The listed form of a model file name ("5_Shop", "4_Interfaccia 4_"), or ""
// when the file is no listed model (numbers up to 3, names with "__", no number).
QString Model_List_Item(const QString &fileName);

// Lets the user choose the model of a follow-on page ("Add Page"); the model's
// file name, or "" when cancelled or when the website has no model.
QString Choose_Interface_Model(const QString &unused = QString());

} // namespace veld
