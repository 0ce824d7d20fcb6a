#!/usr/bin/env python3
"""A throw-away FTP server on 127.0.0.1 for the transfer control's tests.

Listens on a free port, prints "PORT <n>" on stdout once it accepts connections,
and serves one user account rooted at --root until it is killed.
"""
import argparse
import logging
import os
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--user", required=True)
    parser.add_argument("--password", required=True)
    parser.add_argument("--cert", help="PEM file with certificate and key: explicit FTPS only")
    parser.add_argument("--read-limit", type=int, default=0,
                        help="bytes per second accepted on uploads (0: no limit)")
    parser.add_argument("--drop-at-upload", type=int, default=0,
                        help="the line drops during the n-th upload and stays down (0: never)")
    parser.add_argument("--refuse", action="append", default=[],
                        help="a command (e.g. LIST) the server refuses with a 550 reply")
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

    for command in args.refuse:
        def refuse(self, *_args, _command=command):
            self.respond("550 %s not allowed here by the host." % _command)

        setattr(handler, "ftp_" + command.upper(), refuse)

    server = FTPServer(("127.0.0.1", 0), handler)
    server.max_cons = 64
    print("PORT %d" % server.address[1], flush=True)
    server.serve_forever(handle_exit=True)


if __name__ == "__main__":
    sys.exit(main())
