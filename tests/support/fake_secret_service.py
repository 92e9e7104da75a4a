#!/usr/bin/python3
"""A stand-in for org.freedesktop.secrets on a private session bus.

Usage: fake_secret_service.py --mode MODE --state STATE.json --log CALLS.log

MODE is one of:
  unlocked       collection "login" (alias "default") and its items unlocked
  locked-accept  the same, locked; an unlock prompt is accepted when shown
  locked-cancel  the same, locked; an unlock prompt is dismissed when shown
  no-collection  no collection at all; a CreateCollection prompt never answers

STATE.json: {"items": [{"attributes": {...}, "label": "...",
  "secret": "<base64>", "content_type": "text/plain",
  "created": 0, "modified": 0}]}; read at start, rewritten after each change.
CALLS.log: one line per incoming method call; secrets are never written.
--hide-locked: searches find nothing in a locked collection, as gnome-keyring
  does; only unlocking the collection shows what it holds.
"""

import argparse
import base64
import json
import os
import signal
import sys
import time

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

BUS_NAME = 'org.freedesktop.secrets'
BASE = '/org/freedesktop/secrets'
DEFAULT_ALIAS = BASE + '/aliases/default'
SERVICE_IFACE = 'org.freedesktop.Secret.Service'
COLLECTION_IFACE = 'org.freedesktop.Secret.Collection'
ITEM_IFACE = 'org.freedesktop.Secret.Item'
SESSION_IFACE = 'org.freedesktop.Secret.Session'
PROMPT_IFACE = 'org.freedesktop.Secret.Prompt'
PROPS_IFACE = dbus.PROPERTIES_IFACE
MODES = ('unlocked', 'locked-accept', 'locked-cancel', 'no-collection')
NO_PROMPT = dbus.ObjectPath('/')

log_file = None


def log(line):
    log_file.write(line + '\n')
    log_file.flush()


def failure(name, text):
    return dbus.exceptions.DBusException(text, name=name)


def is_locked(path):
    return failure('org.freedesktop.Secret.Error.IsLocked', '%s is locked' % path)


def summary(attributes):
    return ' '.join('%s=%s' % (k, attributes[k]) for k in sorted(attributes))


def paths(values, variant_level=0):
    return dbus.Array(values, signature='o', variant_level=variant_level)


class Exported(dbus.service.Object):
    """An object whose org.freedesktop.DBus.Properties serve props()."""

    iface = None
    writable = ()

    def props(self):
        return {}

    @dbus.service.method(PROPS_IFACE, in_signature='ss', out_signature='v')
    def Get(self, iface, name):
        log('Get %s %s' % (iface, name))
        props = self.props() if iface == self.iface else {}
        if name not in props:
            raise failure('org.freedesktop.DBus.Error.UnknownProperty',
                          'no property %s.%s' % (iface, name))
        return props[name]

    @dbus.service.method(PROPS_IFACE, in_signature='s', out_signature='a{sv}')
    def GetAll(self, iface):
        log('GetAll %s' % iface)
        props = self.props() if iface in (self.iface, '') else {}
        return dbus.Dictionary(props, signature='sv')

    @dbus.service.method(PROPS_IFACE, in_signature='ssv', out_signature='')
    def Set(self, iface, name, value):
        log('Set %s %s' % (iface, name))
        if iface != self.iface or name not in self.writable:
            raise failure('org.freedesktop.DBus.Error.PropertyReadOnly',
                          'cannot set %s.%s' % (iface, name))
        self.write_prop(name, value)
        self.PropertiesChanged(iface, {name: self.props()[name]}, [])

    @dbus.service.signal(PROPS_IFACE, signature='sa{sv}as')
    def PropertiesChanged(self, iface, changed, invalidated):
        pass


class Session(Exported):
    iface = SESSION_IFACE

    def __init__(self, service, path, owner):
        super().__init__(service.bus, path)
        self.service, self.path, self.owner = service, path, owner

    @dbus.service.method(SESSION_IFACE, in_signature='', out_signature='')
    def Close(self):
        log('Close %s' % self.path)
        self.service.sessions.pop(self.path, None)
        self.remove_from_connection()


class Prompt(Exported):
    """Answers with on_prompt() -> (dismissed, result), or never if it is None."""

    iface = PROMPT_IFACE

    def __init__(self, service, on_prompt, dismissed_result):
        self.path = service.new_path('prompt')
        super().__init__(service.bus, self.path)
        self.on_prompt, self.dismissed_result = on_prompt, dismissed_result
        self.done = False

    def finish(self, dismissed, result):
        if not self.done:
            self.done = True
            self.Completed(dismissed, result)
        return False

    @dbus.service.method(PROMPT_IFACE, in_signature='s', out_signature='')
    def Prompt(self, window_id):
        log('Prompt %s' % self.path)
        if self.on_prompt is not None:
            # The person answers after the call has returned, as with a real dialog.
            GLib.idle_add(lambda: self.finish(*self.on_prompt()))

    @dbus.service.method(PROMPT_IFACE, in_signature='', out_signature='')
    def Dismiss(self):
        log('Dismiss %s' % self.path)
        GLib.idle_add(self.finish, True, self.dismissed_result)

    @dbus.service.signal(PROMPT_IFACE, signature='bv')
    def Completed(self, dismissed, result):
        pass


class Item(Exported):
    iface = ITEM_IFACE
    writable = ('Label', 'Attributes')

    def __init__(self, collection, path, data):
        super().__init__(collection.service.bus, path)
        self.collection, self.path = collection, path
        now = int(time.time())
        self.attributes = {str(k): str(v) for k, v in data.get('attributes', {}).items()}
        self.label = data.get('label', '')
        self.secret = base64.b64decode(data.get('secret', ''))
        self.content_type = data.get('content_type', 'text/plain')
        self.created = int(data.get('created', now))
        self.modified = int(data.get('modified', now))

    def to_json(self):
        return {'attributes': self.attributes, 'label': self.label,
                'secret': base64.b64encode(self.secret).decode('ascii'),
                'content_type': self.content_type,
                'created': self.created, 'modified': self.modified}

    def props(self):
        return {'Locked': dbus.Boolean(self.collection.locked),
                'Attributes': dbus.Dictionary(self.attributes, signature='ss'),
                'Label': dbus.String(self.label),
                'Created': dbus.UInt64(self.created),
                'Modified': dbus.UInt64(self.modified)}

    def write_prop(self, name, value):
        self.check_unlocked()
        if name == 'Label':
            self.label = str(value)
        else:
            self.attributes = {str(k): str(v) for k, v in value.items()}
        self.changed()

    def check_unlocked(self):
        if self.collection.locked:
            raise is_locked(self.path)

    def changed(self):
        self.modified = int(time.time())
        self.collection.service.save()
        self.collection.ItemChanged(self.path)

    def secret_struct(self, session):
        return (dbus.ObjectPath(session), dbus.ByteArray(b''),
                dbus.ByteArray(self.secret), dbus.String(self.content_type))

    @dbus.service.method(ITEM_IFACE, in_signature='', out_signature='o')
    def Delete(self):
        log('Delete %s' % self.path)
        self.check_unlocked()
        self.collection.remove(self)
        return NO_PROMPT

    @dbus.service.method(ITEM_IFACE, in_signature='o', out_signature='(oayays)',
                         sender_keyword='sender')
    def GetSecret(self, session, sender=None):
        log('GetSecret %s' % self.path)
        self.collection.service.check_session(session, sender)
        self.check_unlocked()
        return self.secret_struct(session)

    @dbus.service.method(ITEM_IFACE, in_signature='(oayays)', out_signature='',
                         sender_keyword='sender', byte_arrays=True)
    def SetSecret(self, secret, sender=None):
        log('SetSecret %s' % self.path)
        self.collection.service.check_session(secret[0], sender)
        self.check_unlocked()
        self.secret, self.content_type = bytes(secret[2]), str(secret[3])
        self.changed()


class Collection(Exported):
    iface = COLLECTION_IFACE
    writable = ('Label',)
    # libsecret sends CreateItem and Unlock to the alias path, not the real one.
    SUPPORTS_MULTIPLE_OBJECT_PATHS = True

    def __init__(self, service, path, locked):
        super().__init__(service.bus, path)
        self.add_to_connection(service.bus, DEFAULT_ALIAS)
        self.service, self.path, self.locked = service, path, locked
        self.label = 'Login'
        self.items = []
        self.next_id = 1
        self.created = self.modified = int(time.time())

    def add(self, data):
        item = Item(self, '%s/%d' % (self.path, self.next_id), data)
        self.next_id += 1
        self.items.append(item)
        return item

    def remove(self, item):
        self.items.remove(item)
        item.remove_from_connection()
        self.service.save()
        self.ItemDeleted(item.path)

    def matching(self, attributes):
        return [i for i in self.items
                if all(i.attributes.get(k) == v for k, v in attributes.items())]

    def unlock(self):
        # The keyring unlocks as a whole, its items with it.
        if self.locked:
            self.locked = False
            for obj in [self] + self.items:
                obj.PropertiesChanged(obj.iface, {'Locked': dbus.Boolean(False)}, [])
            self.service.CollectionChanged(self.path)

    def props(self):
        return {'Items': paths([i.path for i in self.items]),
                'Label': dbus.String(self.label),
                'Locked': dbus.Boolean(self.locked),
                'Created': dbus.UInt64(self.created),
                'Modified': dbus.UInt64(self.modified)}

    def write_prop(self, name, value):
        self.label = str(value)

    @dbus.service.method(COLLECTION_IFACE, in_signature='a{ss}', out_signature='ao')
    def SearchItems(self, attributes):
        log('SearchItems %s %s' % (self.path, summary(attributes)))
        return paths([i.path for i in self.matching(attributes)])

    @dbus.service.method(COLLECTION_IFACE, in_signature='a{sv}(oayays)b', out_signature='oo',
                         sender_keyword='sender', byte_arrays=True)
    def CreateItem(self, properties, secret, replace, sender=None):
        log('CreateItem')
        self.service.check_session(secret[0], sender)
        if self.locked:
            raise is_locked(self.path)
        attributes = {str(k): str(v) for k, v in
                      properties.get(ITEM_IFACE + '.Attributes', {}).items()}
        label = str(properties.get(ITEM_IFACE + '.Label', ''))
        same = [i for i in self.items if i.attributes == attributes] if replace else []
        item = same[0] if same else self.add({'attributes': attributes})
        item.label, item.secret, item.content_type = label, bytes(secret[2]), str(secret[3])
        if same:
            item.changed()
        else:
            self.service.save()
            self.ItemCreated(item.path)
        return dbus.ObjectPath(item.path), NO_PROMPT

    @dbus.service.signal(COLLECTION_IFACE, signature='o')
    def ItemCreated(self, path):
        pass

    @dbus.service.signal(COLLECTION_IFACE, signature='o')
    def ItemDeleted(self, path):
        pass

    @dbus.service.signal(COLLECTION_IFACE, signature='o')
    def ItemChanged(self, path):
        pass


class MissingAlias(dbus.service.FallbackObject):
    """Answers CreateItem on an alias that names no collection, as a keyring does."""

    @dbus.service.method(COLLECTION_IFACE, in_signature='a{sv}(oayays)b', out_signature='oo',
                         rel_path_keyword='rel')
    def CreateItem(self, properties, secret, replace, rel=None):
        log('CreateItem')
        raise failure('org.freedesktop.Secret.Error.NoSuchObject',
                      'no collection at %s/aliases%s' % (BASE, rel))


class Service(Exported):
    iface = SERVICE_IFACE

    def __init__(self, bus, mode, state_path):
        super().__init__(bus, BASE)
        self.bus, self.mode, self.state_path = bus, mode, state_path
        self.hide_locked = False
        self.sessions = {}
        self.counters = {'session': 0, 'prompt': 0}
        self.collection = None
        if mode != 'no-collection':
            self.collection = Collection(self, BASE + '/collection/login',
                                         locked=mode.startswith('locked'))
            for data in self.load():
                self.collection.add(data)

    def load(self):
        if not os.path.exists(self.state_path):
            return []
        with open(self.state_path, encoding='utf-8') as f:
            state = json.load(f)
        return state['items'] if isinstance(state, dict) else state

    def save(self):
        state = {'items': [i.to_json() for i in self.collection.items]}
        temp = self.state_path + '.tmp'
        with open(temp, 'w', encoding='utf-8') as f:
            json.dump(state, f, indent=1, sort_keys=True)
            f.flush()
            os.fsync(f.fileno())
        os.replace(temp, self.state_path)

    def new_path(self, kind):
        self.counters[kind] += 1
        return '%s/%s/%d' % (BASE, kind, self.counters[kind])

    def check_session(self, path, sender):
        # A keyring knows only the sessions this same caller opened on it.
        session = self.sessions.get(path)
        if session is None or session.owner != sender:
            raise failure('org.freedesktop.Secret.Error.NoSession', 'no session %s' % path)

    def find(self, path):
        c = self.collection
        if c is None:
            return None
        if path in (c.path, DEFAULT_ALIAS):
            return c
        return next((i for i in c.items if i.path == path), None)

    def props(self):
        return {'Collections': paths([self.collection.path] if self.collection else [])}

    @dbus.service.method(SERVICE_IFACE, in_signature='sv', out_signature='vo',
                         sender_keyword='sender')
    def OpenSession(self, algorithm, value, sender=None):
        log('OpenSession %s' % algorithm)
        if algorithm != 'plain':
            raise failure('org.freedesktop.DBus.Error.NotSupported',
                          'algorithm %s is not supported' % algorithm)
        path = self.new_path('session')
        self.sessions[path] = Session(self, path, sender)
        return dbus.String('', variant_level=1), dbus.ObjectPath(path)

    @dbus.service.method(SERVICE_IFACE, in_signature='a{sv}s', out_signature='oo')
    def CreateCollection(self, properties, alias):
        log('CreateCollection')
        if self.collection is not None:
            return dbus.ObjectPath(self.collection.path), NO_PROMPT
        # Nobody ever answers the dialog asking for the new keyring's password.
        prompt = Prompt(self, None, dbus.ObjectPath('/', variant_level=1))
        return NO_PROMPT, dbus.ObjectPath(prompt.path)

    @dbus.service.method(SERVICE_IFACE, in_signature='a{ss}', out_signature='aoao')
    def SearchItems(self, attributes):
        log('SearchItems %s' % summary(attributes))
        found = [i.path for i in self.collection.matching(attributes)] if self.collection else []
        if self.collection is not None and self.collection.locked:
            # gnome-keyring was seen to find nothing at all in a locked keyring.
            if self.hide_locked:
                return paths([]), paths([])
            return paths([]), paths(found)
        return paths(found), paths([])

    @dbus.service.method(SERVICE_IFACE, in_signature='ao', out_signature='aoo')
    def Unlock(self, objects):
        log('Unlock %d' % len(objects))
        known = [p for p in objects if self.find(p) is not None]
        if not known or not self.collection.locked:
            return paths(known), NO_PROMPT

        def answer():
            if self.mode == 'locked-cancel':
                return True, paths([], 1)
            self.collection.unlock()
            return False, paths(known, 1)

        prompt = Prompt(self, answer, paths([], 1))
        return paths([]), dbus.ObjectPath(prompt.path)

    @dbus.service.method(SERVICE_IFACE, in_signature='aoo', out_signature='a{o(oayays)}',
                         sender_keyword='sender')
    def GetSecrets(self, items, session, sender=None):
        log('GetSecrets %d' % len(items))
        self.check_session(session, sender)
        found = [self.find(p) for p in items]
        # Locked items are left out rather than failing the call.
        return dbus.Dictionary({i.path: i.secret_struct(session) for i in found
                                if isinstance(i, Item) and not i.collection.locked},
                               signature='o(oayays)')

    @dbus.service.method(SERVICE_IFACE, in_signature='s', out_signature='o')
    def ReadAlias(self, name):
        log('ReadAlias %s' % name)
        known = self.collection is not None and name == 'default'
        return dbus.ObjectPath(self.collection.path if known else '/')

    @dbus.service.signal(SERVICE_IFACE, signature='o')
    def CollectionChanged(self, path):
        pass


def main():
    global log_file
    parser = argparse.ArgumentParser(description='Fake org.freedesktop.secrets')
    parser.add_argument('--mode', required=True, choices=MODES)
    parser.add_argument('--state', required=True)
    parser.add_argument('--log', required=True)
    parser.add_argument('--hide-locked', action='store_true',
                        help='searches find nothing in a locked collection')
    args = parser.parse_args()

    log_file = open(args.log, 'a', encoding='utf-8')
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    service = Service(bus, args.mode, args.state)
    service.hide_locked = args.hide_locked
    MissingAlias(bus, BASE + '/aliases')
    # Everything is exported before the name shows up, so a client that
    # waits for the name may call at once.
    try:
        name = dbus.service.BusName(BUS_NAME, bus, do_not_queue=True)
    except dbus.exceptions.NameExistsException:
        sys.exit('%s is already owned on this bus' % BUS_NAME)

    loop = GLib.MainLoop()
    for signum in (signal.SIGTERM, signal.SIGINT):
        GLib.unix_signal_add(GLib.PRIORITY_HIGH, signum, loop.quit)
    loop.run()
    del name
    log_file.close()


if __name__ == '__main__':
    main()
