#!/usr/bin/env python3
"""A throw-away FTP server on loopback for the transfer control's tests.

Listens on a free port, prints "PORT <n>" on stdout once it accepts connections,
and serves one user account rooted at --root until it is killed.
"""
import argparse
import logging
import os
import socket
import struct
import sys
import time

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--host", default="127.0.0.1", help="address to listen on (\"::1\": IPv6 loopback)")
    parser.add_argument("--root", required=True)
    parser.add_argument("--user", required=True)
    parser.add_argument("--password", required=True)
    parser.add_argument("--cert", help="PEM file with certificate and key: explicit FTPS only")
    parser.add_argument("--read-limit", type=int, default=0,
                        help="bytes per second accepted on uploads (0: no limit)")
    parser.add_argument("--drop-at-upload", type=int, default=0,
                        help="the line drops during the n-th upload and stays down (0: never)")
    parser.add_argument("--quit-after-upload", type=int, default=0,
                        help="the server goes away right after the n-th upload has completed (0: never)")
    parser.add_argument("--refuse", action="append", default=[],
                        help="a command (e.g. LIST) the server refuses with a 550 reply; "
                             "\"CWD media\": only when it names that folder or file")
    parser.add_argument("--refuse-after-data",
                        help="NAME: the first upload of that file is taken whole, then refused with a 550 "
                             "reply and not kept")
    parser.add_argument("--answer", action="append", default=[],
                        help="COMMAND=REPLY: the server answers the command with that line, as it is")
    parser.add_argument("--greeting", help="the line sent instead of the FTP greeting")
    parser.add_argument("--reset-data", action="store_true",
                        help="every data connection is reset as soon as it opens")
    parser.add_argument("--every-folder-lists",
                        help="a folder name every folder holds when it is listed (made then)")
    parser.add_argument("--log", help="file that gets the path of every folder listed or entry removed")
    parser.add_argument("--trickle",
                        help="NAME=SECONDS: a download of that file is spread evenly over that many seconds")
    parser.add_argument("--drop-at-download", type=int, default=0,
                        help="the line drops in the middle of the n-th download and stays down (0: never)")
    args = parser.parse_args()

    logging.basicConfig(level=logging.ERROR)

    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, args.password, args.root, perm="elradfmwMT")

    if args.cert:
        from pyftpdlib.handlers import TLS_FTPHandler, TLS_DTPHandler
        handler = type("Handler", (TLS_FTPHandler,), {})
        handler.certfile = args.cert
        handler.tls_control_required = True
        handler.tls_data_required = True

        class TlsDtp(TLS_DTPHandler):
            # curl opens TLS on a passive data connection before it sends the
            # transfer command; let that handshake run instead of closing.
            def readable(self):
                if self._ssl_accepting or self._ssl_want_read:
                    return True
                return super().readable()

        handler.dtp_handler = TlsDtp
    else:
        handler = type("Handler", (FTPHandler,), {})
    handler.authorizer = authorizer
    # Names on disk that are not UTF-8 are listed and taken back byte for byte.
    handler.unicode_errors = "surrogateescape"
    handler.passive_ports = None
    handler.permit_foreign_addresses = False
    if args.read_limit > 0:
        dtp = type("Dtp", (ThrottledDTPHandler,), {})
        dtp.read_limit = args.read_limit
        handler.dtp_handler = dtp

    if args.drop_at_upload > 0:
        uploads = [0]
        store = handler.ftp_STOR

        def ftp_STOR(self, file, mode="w"):
            uploads[0] += 1
            self._drop_line = uploads[0] == args.drop_at_upload
            return store(self, file, mode)

        handler.ftp_STOR = ftp_STOR

        class DroppingDtp(handler.dtp_handler):
            # As that upload's data arrives, the server and its connections are gone.
            def handle_read_event(self):
                if getattr(self.cmd_channel, "_drop_line", False):
                    os._exit(0)
                return super().handle_read_event()

        handler.dtp_handler = DroppingDtp

    if args.quit_after_upload > 0:
        received = [0]

        def on_file_received(self, file):
            received[0] += 1
            if received[0] == args.quit_after_upload:
                os._exit(0)  # the reply of that upload is out: gone between two commands

        handler.on_file_received = on_file_received

    for refused in args.refuse:
        command, _, only = refused.partition(" ")

        def refuse(self, *rest, _command=command, _only=only, _run=getattr(handler, "ftp_" + command.upper(), None)):
            if _only and (not rest or os.path.basename(str(rest[0]).rstrip("/")) != _only):
                return _run(self, *rest)
            self.respond("550 %s not allowed here by the host." % _command)

        setattr(handler, "ftp_" + command.upper(), refuse)

    if args.refuse_after_data:
        refused_once = [False]

        class RefusingDtp(handler.dtp_handler):
            # The host looks at the file it received and does not keep it.
            def close(self):
                if (not self._closed and self.receive and self.transfer_finished and not refused_once[0]
                        and self.file_obj is not None
                        and os.path.basename(self.file_obj.name) == args.refuse_after_data):
                    refused_once[0] = True
                    name = self.file_obj.name
                    self._resp = ("550 %s: files of this kind are not accepted here." % args.refuse_after_data,
                                  logging.debug)
                    super().close()
                    os.remove(name)
                    return
                super().close()

        handler.dtp_handler = RefusingDtp

    for answer in args.answer:
        command, reply = answer.split("=", 1)

        def answer_with(self, *_args, _reply=reply):
            self.push(_reply + "\r\n")

        setattr(handler, "ftp_" + command.upper(), answer_with)

    if args.greeting:
        def greet(self):
            self.push(args.greeting + "\r\n")

        handler.handle = greet

    if args.reset_data:
        class ResettingDtp(handler.dtp_handler):
            # The connection goes at once, with a reset instead of a goodbye.
            def __init__(self, sock, cmd_channel):
                self.connected = False
                sock.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
                sock.close()

        handler.dtp_handler = ResettingDtp

    if args.trickle or args.drop_at_download > 0:
        push = handler.push_dtp_data
        downloads = [0]

        class Trickle(object):
            # The file in small pieces with a pause before each but the first.
            pieces = 40

            def __init__(self, file, seconds):
                size = os.fstat(file.fileno()).st_size
                self.file = file
                self.piece = max(1, -(-size // self.pieces))
                self.pause = seconds / self.pieces
                self.first = True

            def more(self):
                if not self.first:
                    time.sleep(self.pause)
                self.first = False
                return self.file.read(self.piece)

        class Dropping(Trickle):
            # The first piece goes out, then the server and its connections are gone.
            def more(self):
                if not self.first:
                    os._exit(0)
                return super().more()

        def push_dtp_data(self, data, isproducer=False, file=None, cmd=None):
            if cmd == "RETR" and file is not None:
                downloads[0] += 1
                if downloads[0] == args.drop_at_download:
                    data = Dropping(file, 0)
                elif args.trickle:
                    name, seconds = args.trickle.rsplit("=", 1)
                    if os.path.basename(file.name) == name:
                        data = Trickle(file, float(seconds))
                # Piece by piece through the producer, not all at once by sendfile.
                self.use_sendfile = not isinstance(data, Trickle)
            return push(self, data, isproducer, file, cmd)

        handler.push_dtp_data = push_dtp_data

    if args.every_folder_lists or args.log:
        class Filesystem(handler.abstracted_fs):
            def listdir(self, path):
                if args.every_folder_lists:
                    os.makedirs(os.path.join(path, args.every_folder_lists), exist_ok=True)
                return super().listdir(path)

        handler.abstracted_fs = Filesystem

    if args.log:
        # The path each of these commands acts on, as the server resolved it.
        for command in ("LIST", "NLST", "MLSD", "DELE", "RMD", "MKD", "STOR", "RETR"):
            def logged(self, path, *rest, _command=command, _run=getattr(handler, "ftp_" + command)):
                with open(args.log, "a", encoding="utf-8", errors="surrogateescape") as log:
                    log.write("%s %s\n" % (_command, path))
                return _run(self, path, *rest)

            setattr(handler, "ftp_" + command, logged)

    server = FTPServer((args.host, 0), handler)
    server.max_cons = 64
    print("PORT %d" % server.address[1], flush=True)
    server.serve_forever(handle_exit=True)


if __name__ == "__main__":
    sys.exit(main())
