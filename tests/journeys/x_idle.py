"""Tells when a program has handled every X event sent to it so far.

   x_idle.py WINDOW_ID [SECONDS]   one window, the answer as exit status
   x_idle.py --serve               one "WINDOW_ID SECONDS" a line on stdin,
                                   one answer a line on stdout
   x_idle.py --titles FILE         every title a shown window takes, a line
                                   each, as it takes it (until killed)

Sends the window the window manager's ping (_NET_WM_PING) and waits for the
program's answer. A program answers it from its event loop once it has
handled every event queued before it (the keys and clicks sent, the window
shown and laid out), so the answer says the keys and clicks so far were
taken and the program waits for input again: what a journey needs before its
next key, where a fixed sleep only guesses how long a loaded machine takes.
The answers: "idle" (exit 0), "busy" when none came within the seconds
(exit 1), "gone" when the window is gone or takes no ping (exit 2). Needs
python3-xlib (scripts/deps.sh installs it).
"""
import select
import sys
import time

from Xlib import X, Xatom, display, error
from Xlib.protocol import event


class Pinger:
    def __init__(self):
        self.display = display.Display()
        self.ping = self.display.intern_atom("_NET_WM_PING")
        self.protocols = self.display.intern_atom("WM_PROTOCOLS")
        # The answer comes back to the root window, sent to the clients
        # that watch its structure (not its redirection: that would make
        # this the window manager).
        self.display.screen().root.change_attributes(event_mask=X.StructureNotifyMask)
        self.stamp = 0

    def ask(self, window_id, seconds):
        window = self.display.create_resource_object("window", window_id)
        self.stamp = (self.stamp + 1) & 0xFFFFFFFF
        caught = error.CatchError()
        try:
            if self.ping not in (window.get_wm_protocols() or []):
                return "gone"
            # Told when the window closes before it answers (a program
            # drops a ping to a window it has destroyed).
            window.change_attributes(event_mask=X.StructureNotifyMask, onerror=caught)
            if window.get_attributes().map_state != X.IsViewable or caught.get_error():
                return "gone"
            # What came before this question (an earlier window's closing)
            # is not its answer.
            while self.display.pending_events():
                self.display.next_event()
            window.send_event(event.ClientMessage(window=window, client_type=self.protocols,
                                                  data=(32, [self.ping, self.stamp, window_id, 0, 0])),
                              event_mask=X.NoEventMask)
            self.display.flush()
        except error.XError:
            return "gone"
        deadline = time.monotonic() + seconds
        while True:
            while self.display.pending_events():
                e = self.display.next_event()
                if (e.type == X.ClientMessage and e.client_type == self.protocols
                        and e.data[1][0] == self.ping and e.data[1][1] == self.stamp):
                    return "idle"
                if e.type in (X.DestroyNotify, X.UnmapNotify) and e.window.id == window_id:
                    return "gone"
            left = deadline - time.monotonic()
            if left <= 0:
                return "busy"
            select.select([self.display], [], [], left)


def record_titles(path):
    """Writes each title a top-level window is shown with or given while
    shown: X tells every one, so a window that comes and goes between two
    looks of a polling journey is still seen."""
    d = display.Display()
    root = d.screen().root
    net_name = d.intern_atom("_NET_WM_NAME")
    utf8 = d.intern_atom("UTF8_STRING")
    out = open(path, "a", encoding="utf-8")

    def note(window):
        try:
            prop = window.get_full_property(net_name, utf8)
            name = prop.value.decode("utf-8", "replace") if prop else window.get_wm_name()
        except error.XError:
            return
        if name:
            out.write(str(name) + "\n")
            out.flush()

    quiet = error.CatchError()   # a window gone before it is watched
    root.change_attributes(event_mask=X.SubstructureNotifyMask)
    for window in root.query_tree().children:
        try:
            window.change_attributes(event_mask=X.PropertyChangeMask, onerror=quiet)
            if window.get_attributes().map_state == X.IsViewable:
                note(window)
        except error.XError:
            pass
    # Watching from here on.
    out.write("-- recording\n")
    out.flush()
    while True:
        e = d.next_event()
        if e.type == X.CreateNotify:
            e.window.change_attributes(event_mask=X.PropertyChangeMask, onerror=quiet)
        elif e.type == X.MapNotify:
            note(e.window)
        elif e.type == X.PropertyNotify and e.atom in (net_name, Xatom.WM_NAME):
            try:
                if e.window.get_attributes().map_state == X.IsViewable:
                    note(e.window)
            except error.XError:
                pass


def main(argv):
    if argv[1:2] == ["--titles"]:
        return record_titles(argv[2])
    pinger = Pinger()
    if argv[1:2] == ["--serve"]:
        for line in sys.stdin:
            words = line.split()
            answer = pinger.ask(int(words[0], 0), float(words[1])) if len(words) == 2 else "gone"
            print(answer, flush=True)
        return 0
    return {"idle": 0, "busy": 1}.get(pinger.ask(int(argv[1], 0), float(argv[2]) if len(argv) > 2 else 10.0), 2)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
