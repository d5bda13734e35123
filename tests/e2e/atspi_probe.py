"""What a screen reader finds of the program's window over AT-SPI.

   atspi_probe.py <application name> <expected pause button name>

Prints one line per check and exits non-zero at the first that fails.
"""
import sys
import time

import pyatspi


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def find_application(name, seconds=10):
    deadline = time.time() + seconds
    while time.time() < deadline:
        for application in pyatspi.Registry.getDesktop(0):
            if application is not None and application.name == name:
                return application
        time.sleep(0.2)
    fail("no application %r on the accessibility bus" % name)


def descendants(node):
    for child in node:
        yield child
        yield from descendants(child)


# Roles are compared as AT-SPI's numbers: their names are only labels, and
# newer AT-SPI versions call a push button "button".
def named(window, role, name):
    for node in descendants(window):
        if node.getRole() == role and node.name == name:
            return node
    fail("no %s named %r" % (role, name))


def labelled_by(node):
    return [relation.getTarget(0).name for relation in node.getRelationSet()
            if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY]


application = find_application(sys.argv[1])
frames = [child for child in application if child.getRole() == pyatspi.ROLE_FRAME]
if len(frames) != 1 or frames[0].name != "青栎工坊文字转语音工具":
    fail("the window is %r, not one frame named by its title"
         % [(child.getRoleName(), child.name) for child in application])
window = frames[0]
print("ok: the window is a frame named %s" % window.name)

named(window, pyatspi.ROLE_TEXT, "朗读的文字")
print("ok: the edit box is named 朗读的文字")
for name, low, high in (("音量", 0, 100), ("速度", -10, 10)):
    slider = named(window, pyatspi.ROLE_SLIDER, name)
    value = slider.queryValue()
    if (value.minimumValue, value.maximumValue) != (low, high):
        fail("slider %s runs %s..%s" % (name, value.minimumValue, value.maximumValue))
    if labelled_by(slider) != [name]:
        fail("slider %s is labelled by %r" % (name, labelled_by(slider)))
    print("ok: slider %s, labelled by its label, runs %d..%d, now %d"
          % (name, low, high, value.currentValue))
buttons = [named(window, pyatspi.ROLE_PUSH_BUTTON, name) for name in ("朗读", sys.argv[2])]
print("ok: the buttons are named 朗读 and %s (role %r)" % (sys.argv[2], buttons[0].getRoleName()))
