/*
 * Ties a note number to its section in the shared settings file and to its own text file, loads
 * its placement and text, and saves them back. load() records which files it refused: the settings
 * file's read problem and a text file that was neither readable nor missing. save() checks those
 * records, so a refused text file is never replaced and a settings refusal already reported is not
 * reported again. Without a prior load() both records keep their empty defaults and save() writes
 * both files.
 */
#include "razezez/logic/NoteFiles.h"

#include "common/FileRead.h"
#include "common/IniFile.h"
#include "razezez/logic/NoteText.h"

#include <QLockFile>
#include <QSaveFile>

namespace vremix::razezez {
namespace {

constexpr char16_t kTop[] = u"Сверху";
constexpr char16_t kLeft[] = u"Слева";
constexpr char16_t kWidth[] = u"Ширина";
constexpr char16_t kHeight[] = u"Длина";
constexpr char16_t kSkin[] = u"Тема";

// Builds the refusal message for the user. Only NotRegular and TooLarge get their own reason;
// every other status shares the generic one. The size limit is shown in MiB: 16 * 1024 * 1024 /
// (1024 * 1024) gives 16.
QString refusedText(const QString &path, FileRead::Status status)
{
    QString why;
    switch (status) {
    case FileRead::Status::NotRegular:
        why = QStringLiteral("это не обычный файл");
        break;
    case FileRead::Status::TooLarge:
        why = QStringLiteral("он больше %1 МиБ").arg(NoteFiles::kMaxTextSize / (1024 * 1024));
        break;
    default:
        why = QStringLiteral("нет доступа или ошибка чтения");
        break;
    }
    return QStringLiteral("Не удалось открыть файл «%1»: %2. Записка его не перезапишет.")
        .arg(path, why);
}

} // namespace

NoteFiles::NoteFiles(const Profile &profile, int number)
    : m_number(number), m_settingsPath(profile.userFile(u" razezez.ini")),
      m_textPath(profile.userFile(QStringLiteral(" razezez%1.txt").arg(number)))
{
}

NoteFiles::Loaded NoteFiles::load()
{
    Loaded loaded;
    const IniFile ini(m_settingsPath);
    m_settingsRefusal = ini.readProblem();
    if (m_settingsRefusal)
        loaded.problems.append(*m_settingsRefusal);
    const QString s = section();
    NotePlacement &p = loaded.placement;
    // Each read falls back to the value already in p, so a missing key keeps the struct's default.
    p.top = ini.readInteger(s, kTop, p.top);
    p.left = ini.readInteger(s, kLeft, p.left);
    p.width = ini.readInteger(s, kWidth, p.width);
    p.height = ini.readInteger(s, kHeight, p.height);
    p.skin = ini.readString(s, kSkin, p.skin);
    // Bounding comes after all reads, so out-of-range values from the file are clamped too, for
    // example a width of 100000 becomes 8192.
    p = p.bounded();

    const FileRead text = readRegularFile(m_textPath, kMaxTextSize);
    // Missing is not a refusal: the number has not been used yet, and the first save creates the
    // file.
    m_textRefused = text.status != FileRead::Status::Ok && text.status != FileRead::Status::Missing;
    if (text.status == FileRead::Status::Ok)
        loaded.text = noteTextFromFile(text.bytes);
    else if (m_textRefused)
        loaded.problems.append(refusedText(m_textPath, text.status));
    return loaded;
}

QStringList NoteFiles::save(const NotePlacement &placement, const QString &text,
                            const QDateTime &now)
{
    QStringList problems;
    {
        // The file is replaced by a rename on every save, so the lock lives
        // in a file of its own beside it. A lock held longer than this
        // belongs to a note that hangs; the save then goes ahead.
        QLockFile lock(m_settingsPath + QStringLiteral(".lock"));
        lock.setStaleLockTime(10000);
        // Waits up to five seconds. If the lock is still not held, the save goes on unlocked, and
        // unlock() is called only when tryLock succeeded.
        const bool locked = lock.tryLock(5000);
        // Read only now, after the lock, so the sections other notes saved since load() are part
        // of what gets written back.
        IniFile ini(m_settingsPath);
        if (const std::optional<QString> &refusal = ini.readProblem()) {
            // Only a refusal that differs from the one load() saw is reported. Whenever the file
            // is refused, this note's placement is not written at all.
            if (refusal != m_settingsRefusal)
                problems.append(*refusal);
        } else {
            const QString s = section();
            ini.writeInteger(s, kTop, placement.top);
            ini.writeInteger(s, kLeft, placement.left);
            ini.writeInteger(s, kWidth, placement.width);
            ini.writeInteger(s, kHeight, placement.height);
            ini.writeString(s, kSkin, placement.skin);
            if (!ini.save())
                problems.append(
                    QStringLiteral("Не удалось записать файл «%1».").arg(m_settingsPath));
        }
        if (locked)
            lock.unlock();
    }

    if (!m_textRefused) {
        // QSaveFile writes to a temporary file and renames it on commit(), so any failure leaves
        // the previous text file intact.
        QSaveFile file(m_textPath);
        // An empty memo encodes to zero bytes, so the file is replaced by an empty one rather than
        // left alone.
        const QByteArray bytes = noteTextToFile(text);
        // load() refuses a larger file, and a refused text is never written
        // again: the old file stays instead.
        if (bytes.size() > kMaxTextSize)
            problems.append(QStringLiteral("Файл «%1» не записан: текст больше %2 МиБ, такую "
                                           "записку не открыть. Прежний файл остался.")
                                .arg(m_textPath)
                                .arg(kMaxTextSize / (1024 * 1024)));
        else if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() ||
                 !file.commit())
            problems.append(QStringLiteral("Не удалось записать файл «%1»: %2.")
                                .arg(m_textPath, file.errorString()));
        else
            IniFile::removeSaveLeftovers(m_textPath, now);
    }
    return problems;
}

} // namespace vremix::razezez
