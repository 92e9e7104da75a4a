#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vremix {
class IniFile;
class Profile;
} // namespace vremix

namespace vremix::net {

// One informer: a picture address (graphic) or lines of HTML source (text).
struct Informer
{
    QString name;
    bool graphic = false;
    // Graphic: the picture's address alone. Text: the source lines.
    QStringList lines;

    bool operator==(const Informer &) const = default;
};

// The user's list of informers, "informer/<user> informer.ini": one section
// per informer, keys "Тип", "0", "1", ... and "Count". Every change opens the
// file, changes it and writes it at once; the folder is made when missing.
class InformerFile
{
public:
    explicit InformerFile(QString path) : m_path(std::move(path)) {}

    // The folder of the informers and the generated page, with a trailing '/'.
    static QString folder(const Profile &profile);
    static QString path(const Profile &profile);

    // A count beyond this is no list a person wrote; reading stops there.
    static constexpr int kMaxLines = 10000;

    static QStringList names(const IniFile &ini);
    static Informer read(const IniFile &ini, const QString &name);

    const QString &filePath() const { return m_path; }
    QStringList names() const;
    Informer read(const QString &name) const;
    // Why the file could not be read, when it could not.
    std::optional<QString> readProblem() const;

    // Each returns why it failed, or nullopt.
    // "Добавить": the informer "Новая запись", a text informer with "-".
    std::optional<QString> addNew();
    // "Удалить ".
    std::optional<QString> remove(const QString &name);
    // "Сохранить": the memo's lines into the section `name`.
    std::optional<QString> save(const QString &name, bool graphic, const QString &memo);
    // "Заменить": the section `oldName` goes, then the informer is saved.
    std::optional<QString> replace(const QString &oldName, const QString &name, bool graphic,
                                   const QString &memo);

private:
    static void store(IniFile &ini, const QString &name, bool graphic, const QString &memo);
    std::optional<QString> write(IniFile &ini) const;

    QString m_path;
};

} // namespace vremix::net
