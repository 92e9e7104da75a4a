#pragma once

#include "clock/almanac/logic/FileJobRunner.h"
#include "common/BlockCrypt.h"

#include <QWidget>

#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace vremix {
class Prompts;
}

namespace vremix::almanac {

// "Шифрование/CRC": files encrypted and decrypted with Blowfish, DES, Triple
// DES and AES-128, a short text to Base64 and back, the MD5 of a file. File
// jobs run off the GUI thread with the tab's buttons disabled; a window that
// closes cancels its job.
class EncryptionTab : public QWidget
{
    Q_OBJECT
public:
    EncryptionTab(BlockCrypt &crypt, Prompts &prompts, QWidget *parent = nullptr);
    ~EncryptionTab() override;
    static QString caption() { return QStringLiteral("Шифрование/CRC"); }

    // Files above this show a progress bar beside the status.
    static constexpr qint64 kProgressFrom = 8 * 1024 * 1024;

    QLineEdit *input() const { return m_input; }
    QLineEdit *output() const { return m_output; }
    QLineEdit *password() const { return m_password; }
    QPlainTextEdit *text() const { return m_text; }
    QLabel *checksum() const { return m_checksum; }
    QLabel *status() const { return m_status; }
    QProgressBar *progress() const { return m_progress; }
    // Every button that starts something.
    const std::vector<QPushButton *> &actions() const { return m_actions; }
    bool isBusy() const { return m_jobs.isRunning(); }

    void cancelJob() { m_jobs.cancel(); }

signals:
    // A file job has ended, after its message.
    void jobEnded();

private:
    void runFile(BlockCipher cipher, bool encrypting);
    void runText(bool encrypting);
    void runDigest();
    void start(FileJobRunner::Work work, const QString &status, const QString &success);
    void finish(const JobResult &result);
    void setBusy(bool busy);
    void browseInput();
    void browseOutput();
    void fail(const QString &error);

    BlockCrypt &m_crypt;
    Prompts &m_prompts;
    QLineEdit *m_input;
    QLineEdit *m_output;
    QLineEdit *m_password;
    QCheckBox *m_showPassword;
    QPlainTextEdit *m_text;
    QLabel *m_checksum;
    QLabel *m_status;
    QProgressBar *m_progress;
    std::vector<QPushButton *> m_actions;
    FileJobRunner m_jobs;
    // The message of the running job's success; empty for the digest, whose
    // result goes to the label first.
    QString m_success;
};

} // namespace vremix::almanac
