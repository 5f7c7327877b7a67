#!/usr/bin/env python3
"""Slow-header clients for the benchmark: opens COUNT connections to HOST:PORT from SOURCE (another
loopback address) and sends each one header byte every INTERVAL seconds, never finishing the
request, until killed. Connections the server closes are not opened again.
  slow_peers.py PORT [COUNT=16] [INTERVAL=3] [SOURCE=127.0.0.2] [HOST=127.0.0.1]"""
import socket
import sys
import time

port = int(sys.argv[1])
count = int(sys.argv[2]) if len(sys.argv) > 2 else 16
interval = float(sys.argv[3]) if len(sys.argv) > 3 else 3.0
source = sys.argv[4] if len(sys.argv) > 4 else "127.0.0.2"
host = sys.argv[5] if len(sys.argv) > 5 else "127.0.0.1"
request = b"POST /highscore/gloamfieldmoor/ehs1.0.php HTTP/1.1\r\nHost: x\r\nX-Slow: " + b"a" * 8000

peers = []
for _ in range(count):
    peer = socket.socket()
    peer.bind((source, 0))
    peer.connect((host, port))
    peers.append(peer)
sent = 0
while peers:
    for peer in list(peers):
        try:
            peer.send(request[sent % len(request):sent % len(request) + 1])
        except OSError:
            peers.remove(peer)
    sent += 1
    time.sleep(interval)
