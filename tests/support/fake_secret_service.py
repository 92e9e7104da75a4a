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
  "created": 0, "modified": 0}]}, rewritten after every change.
CALLS.log: one line per incoming method call, secrets never written.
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
SERVICE_IFACE = 'org.freedesktop.Secret.Service'
COLLECTION_IFACE = 'org.freedesktop.Secret.Collection'
ITEM_IFACE = 'org.freedesktop.Secret.Item'
SESSION_IFACE = 'org.freedesktop.Secret.Session'
PROMPT_IFACE = 'org.freedesktop.Secret.Prompt'
PROPS_IFACE = dbus.PROPERTIES_IFACE
MODES = ('unlocked', 'locked-accept', 'locked-cancel', 'no-collection')

log_file = None


def log(line):
    log_file.write(line + '\n')
    log_file.flush()


def failure(name, text):
    return dbus.exceptions.DBusException(text, name=name)


def is_locked_error(path):
    return failure('org.freedesktop.Secret.Error.IsLocked', '%s is locked' % path)


def no_such_object(path):
    return failure('org.freedesktop.Secret.Error.NoSuchObject', 'no such object: %s' % path)


def summary(attributes):
    return ' '.join('%s=%s' % (k, attributes[k]) for k in sorted(attributes))


class Exported(dbus.service.Object):
    """An object with org.freedesktop.DBus.Properties over props()."""

    iface = None
    writable = ()

    def props(self):
        return {}

    def write_prop(self, name, value):
        pass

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
        # GDBus asks for the interface it proxies; an empty name means all.
        if iface in (self.iface, ''):
            return dbus.Dictionary(self.props(), signature='sv')
        return dbus.Dictionary({}, signature='sv')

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
    """A prompt that answers with `on_prompt` (or never, when it is None)."""

    iface = PROMPT_IFACE

    def __init__(self, service, path, on_prompt, dismissed_result):
        super().__init__(service.bus, path)
        self.path, self.on_prompt, self.dismissed_result = path, on_prompt, dismissed_result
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
            # A person answers after the call has returned, as a dialog would.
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
        self.attributes = dict(data.get('attributes', {}))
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
        if self.collection.locked:
            raise is_locked_error(self.path)
        if name == 'Label':
            self.label = str(value)
        else:
            self.attributes = {str(k): str(v) for k, v in value.items()}
        self.changed()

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
        if self.collection.locked:
            raise is_locked_error(self.path)
        self.collection.remove(self)
        return dbus.ObjectPath('/')

    @dbus.service.method(ITEM_IFACE, in_signature='o', out_signature='(oayays)',
                         sender_keyword='sender')
    def GetSecret(self, session, sender=None):
        log('GetSecret %s' % self.path)
        self.collection.service.check_session(session, sender)
        if self.collection.locked:
            raise is_locked_error(self.path)
        return self.secret_struct(session)

    @dbus.service.method(ITEM_IFACE, in_signature='(oayays)', out_signature='',
                         sender_keyword='sender', byte_arrays=True)
    def SetSecret(self, secret, sender=None):
        log('SetSecret %s' % self.path)
        self.collection.service.check_session(secret[0], sender)
        if self.collection.locked:
            raise is_locked_error(self.path)
        self.secret, self.content_type = bytes(secret[2]), str(secret[3])
        self.changed()


class Collection(Exported):
    iface = COLLECTION_IFACE
    writable = ('Label',)
    # libsecret calls CreateItem and Unlock on /org/freedesktop/secrets/aliases/default.
    SUPPORTS_MULTIPLE_OBJECT_PATHS = True

    def __init__(self, service, path, label, locked):
        super().__init__(service.bus, path)
        self.service, self.path, self.label, self.locked = service, path, label, locked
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

    def set_locked(self, locked):
        if self.locked == locked:
            return
        self.locked = locked
        for obj in [self] + self.items:
            obj.PropertiesChanged(obj.iface, {'Locked': dbus.Boolean(locked)}, [])
        self.service.CollectionChanged(self.path)

    def props(self):
        return {'Items': dbus.Array([i.path for i in self.items], signature='o'),
                'Label': dbus.String(self.label),
                'Locked': dbus.Boolean(self.locked),
                'Created': dbus.UInt64(self.created),
                'Modified': dbus.UInt64(self.modified)}

    def write_prop(self, name, value):
        self.label = str(value)

    @dbus.service.method(COLLECTION_IFACE, in_signature='', out_signature='o')
    def Delete(self):
        log('Delete %s' % self.path)
        for item in list(self.items):
            self.remove(item)
        self.service.drop_collection()
        return dbus.ObjectPath('/')

    @dbus.service.method(COLLECTION_IFACE, in_signature='a{ss}', out_signature='ao')
    def SearchItems(self, attributes):
        log('SearchItems %s %s' % (self.path, summary(attributes)))
        return dbus.Array([i.path for i in self.matching(attributes)], signature='o')

    @dbus.service.method(COLLECTION_IFACE, in_signature='a{sv}(oayays)b', out_signature='oo',
                         sender_keyword='sender', byte_arrays=True)
    def CreateItem(self, properties, secret, replace, sender=None):
        log('CreateItem')
        self.service.check_session(secret[0], sender)
        if self.locked:
            raise is_locked_error(self.path)
        attributes = {str(k): str(v) for k, v in
                      properties.get(ITEM_IFACE + '.Attributes', {}).items()}
        label = str(properties.get(ITEM_IFACE + '.Label', ''))
        same = [i for i in self.items if i.attributes == attributes] if replace else []
        if same:
            item = same[0]
            item.label, item.secret, item.content_type = label, bytes(secret[2]), str(secret[3])
            item.changed()
        else:
            item = self.add({'attributes': attributes, 'label': label,
                             'content_type': str(secret[3])})
            item.secret = bytes(secret[2])
            self.service.save()
            self.ItemCreated(item.path)
        return dbus.ObjectPath(item.path), dbus.ObjectPath('/')

    @dbus.service.signal(COLLECTION_IFACE, signature='o')
    def ItemCreated(self, path):
        pass

    @dbus.service.signal(COLLECTION_IFACE, signature='o')
    def ItemDeleted(self, path):
        pass

    @dbus.service.signal(COLLECTION_IFACE, signature='o')
    def ItemChanged(self, path):
        pass


class Service(Exported):
    iface = SERVICE_IFACE

    def __init__(self, bus, mode, state_path):
        super().__init__(bus, BASE)
        self.bus, self.mode, self.state_path = bus, mode, state_path
        self.sessions = {}
        self.counters = {'session': 0, 'prompt': 0}
        self.collection = None
        self.aliases = set()
        if mode != 'no-collection':
            self.collection = Collection(self, BASE + '/collection/login', 'Login',
                                         locked=mode.startswith('locked'))
            self.set_alias('default', True)
            for data in self.load():
                self.collection.add(data)

    def load(self):
        if not os.path.exists(self.state_path):
            return []
        with open(self.state_path, encoding='utf-8') as f:
            state = json.load(f)
        return state['items'] if isinstance(state, dict) else state

    def save(self):
        if self.collection is None:
            return
        state = {'items': [i.to_json() for i in self.collection.items]}
        temp = self.state_path + '.tmp'
        with open(temp, 'w', encoding='utf-8') as f:
            json.dump(state, f, indent=1, sort_keys=True)
            f.flush()
            os.fsync(f.fileno())
        os.replace(temp, self.state_path)

    def set_alias(self, name, on):
        path = BASE + '/aliases/' + name
        if on and name not in self.aliases:
            self.collection.add_to_connection(self.bus, path)
            self.aliases.add(name)
        elif not on and name in self.aliases:
            self.collection.remove_from_connection(path=path)
            self.aliases.discard(name)

    def drop_collection(self):
        path = self.collection.path
        self.collection.remove_from_connection()
        self.collection = None
        self.aliases = set()
        self.CollectionDeleted(path)

    def new_path(self, kind):
        self.counters[kind] += 1
        return '%s/%s/%d' % (BASE, kind, self.counters[kind])

    def check_session(self, path, sender):
        # A real keyring only knows sessions the same caller opened on it.
        session = self.sessions.get(path)
        if session is None or session.owner != sender:
            raise failure('org.freedesktop.Secret.Error.NoSession', 'no session %s' % path)

    def find(self, path):
        c = self.collection
        if c is None:
            return None
        if path == c.path or path in [BASE + '/aliases/' + a for a in self.aliases]:
            return c
        return next((i for i in c.items if i.path == path), None)

    def props(self):
        paths = [self.collection.path] if self.collection else []
        return {'Collections': dbus.Array(paths, signature='o')}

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
        if self.collection is not None and (not alias or alias in self.aliases):
            return dbus.ObjectPath(self.collection.path), dbus.ObjectPath('/')
        # Nobody ever answers the dialog that asks for the new keyring's password.
        path = self.new_path('prompt')
        Prompt(self, path, None, dbus.ObjectPath('/', variant_level=1))
        return dbus.ObjectPath('/'), dbus.ObjectPath(path)

    @dbus.service.method(SERVICE_IFACE, in_signature='a{ss}', out_signature='aoao')
    def SearchItems(self, attributes):
        log('SearchItems %s' % summary(attributes))
        found = self.collection.matching(attributes) if self.collection else []
        unlocked = [i.path for i in found if not self.collection.locked]
        locked = [i.path for i in found if self.collection.locked]
        return dbus.Array(unlocked, signature='o'), dbus.Array(locked, signature='o')

    @dbus.service.method(SERVICE_IFACE, in_signature='ao', out_signature='aoo')
    def Unlock(self, objects):
        log('Unlock %d' % len(objects))
        known = [p for p in objects if self.find(p) is not None]
        if not known or not self.collection.locked:
            return dbus.Array(known, signature='o'), dbus.ObjectPath('/')

        def answer():
            if self.mode == 'locked-cancel':
                return True, dbus.Array([], signature='o', variant_level=1)
            self.collection.set_locked(False)
            return False, dbus.Array(known, signature='o', variant_level=1)

        path = self.new_path('prompt')
        Prompt(self, path, answer, dbus.Array([], signature='o', variant_level=1))
        return dbus.Array([], signature='o'), dbus.ObjectPath(path)

    @dbus.service.method(SERVICE_IFACE, in_signature='ao', out_signature='aoo')
    def Lock(self, objects):
        log('Lock %d' % len(objects))
        known = [p for p in objects if self.find(p) is not None]
        if known:
            self.collection.set_locked(True)
        return dbus.Array(known, signature='o'), dbus.ObjectPath('/')

    @dbus.service.method(SERVICE_IFACE, in_signature='aoo', out_signature='a{o(oayays)}',
                         sender_keyword='sender')
    def GetSecrets(self, items, session, sender=None):
        log('GetSecrets %d' % len(items))
        self.check_session(session, sender)
        found = [self.find(p) for p in items]
        # Locked items are left out, not reported as errors.
        return dbus.Dictionary({i.path: i.secret_struct(session) for i in found
                                if isinstance(i, Item) and not i.collection.locked},
                               signature='o(oayays)')

    @dbus.service.method(SERVICE_IFACE, in_signature='s', out_signature='o')
    def ReadAlias(self, name):
        log('ReadAlias %s' % name)
        known = self.collection is not None and name in self.aliases
        return dbus.ObjectPath(self.collection.path if known else '/')

    @dbus.service.method(SERVICE_IFACE, in_signature='so', out_signature='')
    def SetAlias(self, name, collection):
        log('SetAlias %s %s' % (name, collection))
        if self.collection is None or collection not in ('/', self.collection.path):
            raise no_such_object(collection)
        self.set_alias(name, collection != '/')

    @dbus.service.signal(SERVICE_IFACE, signature='o')
    def CollectionCreated(self, path):
        pass

    @dbus.service.signal(SERVICE_IFACE, signature='o')
    def CollectionDeleted(self, path):
        pass

    @dbus.service.signal(SERVICE_IFACE, signature='o')
    def CollectionChanged(self, path):
        pass


def main():
    global log_file
    parser = argparse.ArgumentParser(description='Fake org.freedesktop.secrets')
    parser.add_argument('--mode', required=True, choices=MODES)
    parser.add_argument('--state', required=True)
    parser.add_argument('--log', required=True)
    args = parser.parse_args()

    log_file = open(args.log, 'a', encoding='utf-8')
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    Service(bus, args.mode, args.state)
    # The objects are in place before the name appears, so a client that
    # waits for the name can call at once.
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
