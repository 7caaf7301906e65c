#!/usr/bin/python3
"""Loopback SMTP sink for tests: stores each message it receives in a folder of its own.

Usage: smtp_sink.py <folder>. Prints the port it listens on (127.0.0.1), then serves until its
standard input closes. Message n goes to <folder>/<n>/ as message.eml, envelope.json (sender and
recipients), headers.json (header name -> list of values, decoded), body.txt (the text part)
and attachments/<file name>.
"""
import email
import email.policy
import json
import os
import socket
import sys
import threading

try:
    from aiosmtpd.controller import Controller
except ImportError:
    print("missing aiosmtpd", flush=True)
    sys.exit(3)


class Store:
    def __init__(self, folder):
        self.folder = folder
        self.count = 0
        self.lock = threading.Lock()

    async def handle_DATA(self, server, session, envelope):
        with self.lock:
            self.count += 1
            target = os.path.join(self.folder, str(self.count))
        os.makedirs(os.path.join(target, "attachments"))
        content = envelope.original_content or envelope.content
        message = email.message_from_bytes(content, policy=email.policy.default)
        headers = {}
        for name, value in message.items():
            headers.setdefault(name, []).append(str(value))
        body = message.get_body(preferencelist=("plain",))
        with open(os.path.join(target, "body.txt"), "w", encoding="utf-8", newline="") as f:
            f.write(body.get_content() if body is not None else "")
        for part in message.iter_attachments():
            with open(os.path.join(target, "attachments", part.get_filename()), "wb") as f:
                f.write(part.get_payload(decode=True))
        with open(os.path.join(target, "headers.json"), "w", encoding="utf-8") as f:
            json.dump(headers, f, ensure_ascii=False)
        with open(os.path.join(target, "envelope.json"), "w", encoding="utf-8") as f:
            json.dump({"from": envelope.mail_from, "to": envelope.rcpt_tos}, f)
        # Written last: a test waits for this file.
        with open(os.path.join(target, "message.eml"), "wb") as f:
            f.write(content)
        return "250 OK"


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def main():
    folder = sys.argv[1]
    port = free_port()
    controller = Controller(Store(folder), hostname="127.0.0.1", port=port)
    controller.start()
    print(port, flush=True)
    sys.stdin.read()
    controller.stop()


if __name__ == "__main__":
    main()
