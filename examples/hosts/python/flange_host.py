#!/usr/bin/env python3
"""An inspection host in Python that drives the monitor through `zelmon host`.

It starts the bridge as a child process, creates a monitor, initialises it
with the host context's answers, plays a scenario of the flange run (a part
program start, the report of every measured feature, the end) and prints
every call the monitor makes on the host. Only the standard library is used.

    python3 flange_host.py [--zelmon PATH] [--scenario FILE.jsonl] [--key KEY]

The settings store must know the monitor's key, the history folder and where
drive C: of the example lies (see examples/README.md).
"""

import argparse
import json
import pathlib
import subprocess
import sys

EXAMPLES = pathlib.Path(__file__).resolve().parents[2]
PROGRAM_EVENT, REPORT_EVENT = 2, 11
OUTCOMES = {9: "OK", 10: "warning", 11: "out of tolerance"}


class BridgeError(Exception):
    """An error response: a protocol error, or a component's numbered error."""

    def __init__(self, error):
        data = error.get("data") or {}
        self.number = data.get("number")
        self.source = data.get("source")
        super().__init__(f"{error['code']} {error['message']}")


class Bridge:
    """JSON-RPC 2.0 over the standard input and output of `zelmon host`, one object a line."""

    def __init__(self, zelmon, on_notification):
        self._process = subprocess.Popen([zelmon, "host"], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                         text=True, encoding="utf-8")
        self._on_notification = on_notification
        self._next_id = 1

    def request(self, method, **params):
        request_id = self._next_id
        self._next_id += 1
        self._process.stdin.write(json.dumps({"jsonrpc": "2.0", "id": request_id, "method": method,
                                              "params": params}) + "\n")
        self._process.stdin.flush()
        while True:
            message = self._read()
            if message is None:
                raise EOFError("zelmon host ended before it answered")
            if "id" not in message:
                self._on_notification(message["method"], message["params"])
            elif message["id"] == request_id:
                if "error" in message:
                    raise BridgeError(message["error"])
                return message["result"]

    def create(self, prog_id):
        return self.request("create", progId=prog_id)["object"]

    def call(self, obj, member, *args):
        return self.request("call", object=obj, member=member, args=list(args))

    def close(self):
        """Ends the input: the bridge terminates what is left and exits."""
        self._process.stdin.close()
        while (message := self._read()) is not None:
            if "id" not in message:
                self._on_notification(message["method"], message["params"])
        return self._process.wait()

    def _read(self):
        line = self._process.stdout.readline()
        return json.loads(line) if line else None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--zelmon", default="zelmon", help="the zelmon program (default: zelmon on PATH)")
    parser.add_argument("--scenario", default=EXAMPLES / "scenarios" / "FL200-run.jsonl", type=pathlib.Path)
    parser.add_argument("--key", default="Monitors\\ZELMonitor", help="the monitor's settings key")
    options = parser.parse_args()

    outcomes = []

    def notified(method, params):
        print(f"<- {method} {json.dumps(params)}")
        if method == "MonitorEventPost" and params["id"] == PROGRAM_EVENT:
            outcomes.append(params["data"][0])

    bridge = Bridge(options.zelmon, notified)
    monitor = bridge.create("ZELMonitor.Monitor")
    context = {"machineKey": "CMM1", "userKey": "Users\\Operator", "language": 1033,
               "commonDataProcess": 0, "commonDataHandle": 0}
    if not bridge.call(monitor, "Initialize", options.key, context):
        print("the monitor could not be initialised", file=sys.stderr)
        bridge.close()
        return 1

    for line in options.scenario.read_text(encoding="utf-8").splitlines():
        if not line.strip():
            continue
        event = json.loads(line)
        kind = event.get("event")
        print(f"-> {kind} {event.get('feature', event.get('settings', ''))}".rstrip())
        if kind == "start":
            bridge.call(monitor, "ProcessEvent", PROGRAM_EVENT, [0, None, event["settings"]])
        elif kind == "report":
            bridge.request("report", **event)  # the cells the inspection data answers from
            bridge.call(monitor, "ProcessEvent", REPORT_EVENT, ["RP"])
        elif kind == "end":
            bridge.call(monitor, "ProcessEvent", PROGRAM_EVENT, [1])
        elif kind == "abort":
            bridge.call(monitor, "ProcessEvent", PROGRAM_EVENT, [2])

    bridge.call(monitor, "Terminate")
    bridge.request("release", object=monitor)
    code = bridge.close()
    for outcome in outcomes:
        print(f"run outcome: {OUTCOMES.get(outcome, outcome)}")
    return code


if __name__ == "__main__":
    sys.exit(main())
