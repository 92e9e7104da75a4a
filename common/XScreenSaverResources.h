#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace vremix {

// The text of xscreensaver's own settings file (~/.xscreensaver): resources
// "name: value", a value continued on the next line after a trailing
// backslash, comments after '#' or '!'. The user owns the file: only the
// resources that are set change, every other byte stays as it was.
class XScreenSaverResources
{
public:
    explicit XScreenSaverResources(const QByteArray &text = {});

    QByteArray text() const;

    // The value with its continuations joined and its outer blanks removed,
    // escapes as written; nullopt when the resource is absent.
    std::optional<QByteArray> rawValue(QByteArrayView name) const;
    // Sets a one-line value; a new resource goes to the end of the file.
    void setRawValue(QByteArrayView name, const QByteArray &value);

    // The text of a resource with its escapes read, or written.
    static QString unescape(QByteArrayView raw);
    static QByteArray escape(const QString &value);

    // One saver of the "programs" list, as written: "-" when it is switched
    // off, a visual such as "GL:", a quoted name, and the command.
    struct Program
    {
        QByteArray entry; // the whole entry, blanks at the ends removed
        bool enabled = true;
        QByteArray command;
        // The command's first word, quotes and escapes read.
        QString program() const;
    };
    QList<Program> programs() const;
    // Rewrites the list with these entries, in this order.
    void setPrograms(const QList<QByteArray> &entries);
    // Adds an entry at the end of the list, as a line of its own where the
    // list is laid out one entry a line, as xscreensaver writes it.
    void appendProgram(const QByteArray &entry);
    // Switches a listed saver on, changing only its line where it has one.
    void enableProgram(qsizetype index);

    // The first word of a command line as /bin/sh reads it.
    static QString firstWord(QByteArrayView command);
    // A word that /bin/sh reads back as `word`, whatever it holds.
    static QByteArray shellQuote(const QString &word);

private:
    struct Chunk
    {
        QByteArray name; // empty for comments and blank lines
        QList<QByteArray> lines;
    };
    int find(QByteArrayView name) const;
    QList<QByteArray> entriesNow() const;
    void put(QByteArrayView name, QList<QByteArray> lines);

    QList<Chunk> m_chunks;
    bool m_endsWithNewline = true;
};

} // namespace vremix
