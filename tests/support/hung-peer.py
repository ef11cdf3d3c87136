#!/usr/bin/python3
"""A D-Bus peer that takes names and never answers: a hung daemon.

Usage: hung-peer.py BUS_ADDRESS NAME...

Owns every NAME on the bus at BUS_ADDRESS and holds every method call sent
to it without a reply, so that each stays pending until its caller gives up.
Prints "ready" once it owns the names, then "call INTERFACE MEMBER PATH" for
each call it holds, on standard output. Runs until it is ended by a signal.
"""
import sys

import dbus
import dbus.bus
import dbus.lowlevel
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    DBusGMainLoop(set_as_default=True)
    bus = dbus.bus.BusConnection(sys.argv[1])
    held = []

    def hold(_connection, message):
        if not isinstance(message, dbus.lowlevel.MethodCallMessage):
            return dbus.lowlevel.HANDLER_RESULT_NOT_YET_HANDLED
        held.append(message)  # kept, so that no error reply goes out either
        print("call", message.get_interface(), message.get_member(), message.get_path(), flush=True)
        return dbus.lowlevel.HANDLER_RESULT_HANDLED

    bus.add_message_filter(hold)
    for name in sys.argv[2:]:
        if bus.request_name(name, dbus.bus.NAME_FLAG_DO_NOT_QUEUE) != dbus.bus.REQUEST_NAME_REPLY_PRIMARY_OWNER:
            sys.exit("cannot own " + name)
    print("ready", flush=True)
    GLib.MainLoop().run()


if __name__ == "__main__":
    main()
