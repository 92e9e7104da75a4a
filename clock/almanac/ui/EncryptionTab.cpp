/*
 * Builds the encryption tab and turns its buttons into work. File encryption, file decryption and
 * the file digest are checked on the GUI thread, handed to m_jobs as a closure, and reported back
 * through finish. Text encryption instead runs at once in runText. Each starter returns if a job
 * is already running, then checks its fields and shows a message for the first empty one. start
 * disables every button in m_actions and finish enables them again; finish tells the digest from a
 * file job by an empty m_success.
 */
#include "clock/almanac/ui/EncryptionTab.h"

#include "clock/core/logic/ClockApp.h"
#include "common/Prompts.h"
#include "common/ui/Controls.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace vremix::almanac {

namespace {

// Idle status text. Every path that ends or abandons a job sets the status back to it.
const QString kReady = QStringLiteral("Готов!");

// Makes the small "..." button beside a file field, with its object and accessible names set
// through ui::named.
QPushButton *browseButton(QWidget *parent, const char *name, const QString &accessible)
{
    auto *b = ui::named(new QPushButton(QStringLiteral("..."), parent), name, accessible);
    // As wide as its caption asks, never stretched by the row.
    b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return b;
}

// Where a file dialog opens: the folder of the name in the field.
QString startFolder(const QString &path)
{
    // An empty field gives an empty folder, which leaves the choice to the dialog. Otherwise
    // QFileInfo resolves the path, so "data/a.bin" with /home/u as the current folder gives
    // "/home/u/data".
    return path.isEmpty() ? QString() : QFileInfo(path).absolutePath();
}

} // namespace

// All widgets are created in the initializers, then laid out in two columns above a status bar.
// Every button that starts a job or changes a path goes into m_actions, so setBusy can switch them
// together.
EncryptionTab::EncryptionTab(BlockCrypt &crypt, Prompts &prompts, QWidget *parent)
    : QWidget(parent), m_crypt(crypt), m_prompts(prompts),
      m_input(ui::lineEdit(this, "input", QStringLiteral("Исходный файл"))),
      m_output(ui::lineEdit(this, "output", QStringLiteral("Выходной файл"))),
      m_password(ui::lineEdit(this, "password", QStringLiteral("Пароль"))),
      m_showPassword(ui::checkBox(this, "showPassword", QStringLiteral("Показать"))),
      m_text(ui::named(new QPlainTextEdit(this), "text", QStringLiteral("Шифрование текста"))),
      m_checksum(ui::named(new QLabel(this), "checksum", QStringLiteral("Контрольная сумма"))),
      m_status(ui::named(new QLabel(kReady, this), "status", QStringLiteral("Состояние"))),
      m_progress(ui::named(new QProgressBar(this), "progress", QStringLiteral("Ход работы")))
{
    // Shown on request only: a password on screen is read over a shoulder.
    m_password->setEchoMode(QLineEdit::Password);
    // Only the echo mode changes; the typed password is kept.
    connect(m_showPassword, &QCheckBox::toggled, this, [this](bool on) {
        m_password->setEchoMode(on ? QLineEdit::Normal : QLineEdit::Password);
    });
    // Every edit of the input path rewrites the output path from outputFileName, so an output
    // chosen earlier is replaced whenever the input changes.
    connect(m_input, &QLineEdit::textChanged, this,
            [this](const QString &name) { m_output->setText(outputFileName(name)); });

    QGroupBox *inputBox = ui::groupBox(this, "inputBox", QStringLiteral("Исходный файл"));
    auto *inputLayout = new QHBoxLayout(inputBox);
    QPushButton *browseIn =
        browseButton(inputBox, "browseInput", QStringLiteral("Выбрать исходный файл"));
    inputLayout->addWidget(m_input, 1);
    inputLayout->addWidget(browseIn);
    connect(browseIn, &QPushButton::clicked, this, &EncryptionTab::browseInput);

    QGroupBox *passwordBox = ui::groupBox(this, "passwordBox", QStringLiteral("Пароль"));
    auto *passwordLayout = new QHBoxLayout(passwordBox);
    passwordLayout->addWidget(m_password, 1);
    passwordLayout->addWidget(m_showPassword);

    QGroupBox *actionsBox = ui::groupBox(this, "actionsBox", QStringLiteral("Что делаем"));
    auto *grid = new QGridLayout(actionsBox);
    struct FileAction
    {
        const char *name;
        QString caption;
        BlockCipher cipher;
        bool encrypting;
    };
    // The eight file buttons, placed two to a row by the loop below: each encrypt button in column
    // 0, its matching decrypt button in column 1.
    const FileAction fileActions[] = {
        {"encryptBlowfish", QStringLiteral("Шифруем Blowfish"), BlockCipher::Blowfish, true},
        {"decryptBlowfish", QStringLiteral("ДЕшифруем Blowfish"), BlockCipher::Blowfish, false},
        {"encryptDes", QStringLiteral("Шифруем  DES"), BlockCipher::Des, true},
        {"decryptDes", QStringLiteral("ДЕшифруем  DES"), BlockCipher::Des, false},
        {"encryptTripleDes", QStringLiteral("Шифруем  Triple DES"), BlockCipher::TripleDes, true},
        {"decryptTripleDes", QStringLiteral("ДЕшифруем  Triple DES"), BlockCipher::TripleDes,
         false},
        {"encryptRijndael", QStringLiteral("Шифруем  Rijndael"), BlockCipher::Aes128, true},
        {"decryptRijndael", QStringLiteral("Дешифруем  Rijndael"), BlockCipher::Aes128, false},
    };
    int row = 0;
    for (const FileAction &a : fileActions) {
        QPushButton *b = ui::button(actionsBox, a.name, a.caption);
        // Index 5, "decryptTripleDes", lands at row 2, column 1; the table fills rows 0 to 3.
        grid->addWidget(b, row / 2, row % 2);
        ++row;
        m_actions.push_back(b);
        // The cipher and direction are captured by value, so each button keeps its own pair after
        // the table goes out of scope.
        connect(b, &QPushButton::clicked, this,
                [this, c = a.cipher, e = a.encrypting] { runFile(c, e); });
    }
    QPushButton *encryptText =
        ui::button(actionsBox, "encryptText", QStringLiteral("Шифруем текст"));
    QPushButton *decryptText =
        ui::button(actionsBox, "decryptText", QStringLiteral("Дешифруем текст"));
    QPushButton *digest = ui::button(actionsBox, "md5", QStringLiteral("Считаем  CRC MD5"));
    // Rows 0 to 3 hold the file buttons, so the text buttons take row 4 and the digest spans both
    // columns of row 5.
    grid->addWidget(encryptText, 4, 0);
    grid->addWidget(decryptText, 4, 1);
    grid->addWidget(digest, 5, 0, 1, 2);
    connect(encryptText, &QPushButton::clicked, this, [this] { runText(true); });
    connect(decryptText, &QPushButton::clicked, this, [this] { runText(false); });
    connect(digest, &QPushButton::clicked, this, &EncryptionTab::runDigest);
    // The input browse button is listed here and browseOut below, so setBusy greys both during a
    // job. The copy button is never added and stays enabled.
    m_actions.insert(m_actions.end(), {encryptText, decryptText, digest, browseIn});

    QGroupBox *results = ui::groupBox(this, "resultsBox", QStringLiteral("Результаты"));
    auto *resultsLayout = new QVBoxLayout(results);
    resultsLayout->addWidget(ui::buddyLabel(QStringLiteral("Выходной файл"), m_output, results));
    auto *outputRow = new QHBoxLayout;
    QPushButton *browseOut =
        browseButton(results, "browseOutput", QStringLiteral("Выбрать выходной файл"));
    outputRow->addWidget(m_output, 1);
    outputRow->addWidget(browseOut);
    resultsLayout->addLayout(outputRow);
    connect(browseOut, &QPushButton::clicked, this, &EncryptionTab::browseOutput);
    m_actions.push_back(browseOut);
    resultsLayout->addWidget(new QLabel(QStringLiteral("Контрольная сумма"), results));
    QFont large(QStringLiteral("Arial"));
    large.setPixelSize(18);
    large.setBold(true);
    m_checksum->setFont(large);
    m_checksum->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Sized to fit 32 'D' glyphs in the label's bold 18-pixel font, room for a 32-character digest
    // such as MD5 in hex.
    m_checksum->setMinimumWidth(m_checksum->fontMetrics().horizontalAdvance(QString(32, u'D')));
    QPushButton *copy = ui::button(results, "copy", QStringLiteral("Копировать"));
    // Copies whatever the label shows, which is empty once a new file job has cleared it.
    connect(copy, &QPushButton::clicked, this,
            [this] { QGuiApplication::clipboard()->setText(m_checksum->text()); });
    auto *sumRow = new QHBoxLayout;
    sumRow->addWidget(m_checksum, 1);
    sumRow->addWidget(copy);
    resultsLayout->addLayout(sumRow);

    QGroupBox *textBox = ui::groupBox(this, "textBox", QStringLiteral("Шифрование текста"));
    auto *textLayout = new QVBoxLayout(textBox);
    textLayout->addWidget(m_text);

    auto *bar = ui::named(new QStatusBar(this), "statusBar", QStringLiteral("Строка состояния"));
    bar->setSizeGripEnabled(false);
    bar->addWidget(m_status);
    bar->addWidget(m_progress, 1);
    // Progress runs in tenths of a percent, from 0 to 1000.
    m_progress->setRange(0, 1000);
    // Hidden until a large job reports progress; finish hides it again.
    m_progress->hide();

    auto *left = new QVBoxLayout;
    left->addWidget(inputBox);
    left->addWidget(passwordBox);
    left->addWidget(actionsBox);
    left->addStretch();
    auto *right = new QVBoxLayout;
    right->addWidget(results);
    right->addWidget(textBox, 1);
    auto *columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addWidget(bar);

    // The bar appears only for totals above kProgressFrom, so total is never zero in the division.
    // The product is formed in 64 bits before the cast: 3 MiB done of 12 MiB gives 3000/12 = 250.
    connect(&m_jobs, &FileJobRunner::progress, this, [this](qint64 done, qint64 total) {
        if (total > kProgressFrom) {
            m_progress->setValue(int(done * 1000 / total));
            m_progress->show();
        }
    });
    // finish runs once for every job that ends, cancelled ones included.
    connect(&m_jobs, &FileJobRunner::finished, this, &EncryptionTab::finish);
}

EncryptionTab::~EncryptionTab()
{
    // Cancels a job still running when the tab is destroyed.
    m_jobs.cancel();
}

void EncryptionTab::fail(const QString &error)
{
    // Every error goes through here, with the error icon and the application title.
    m_prompts.message(clock::applicationTitle(), error, MessageIcon::Error);
}

// Checks a running job first, then input, output and password in that order, stopping at the first
// failure. The key and the streams are made here and captured by the job.
void EncryptionTab::runFile(BlockCipher cipher, bool encrypting)
{
    if (m_jobs.isRunning())
        return;
    const QString input = m_input->text();
    const QString output = m_output->text();
    const QString password = m_password->text();
    if (input.isEmpty()) {
        m_prompts.message(clock::applicationTitle(), QStringLiteral("Укажите исходный файл"));
        return;
    }
    if (output.isEmpty()) {
        m_prompts.message(clock::applicationTitle(), QStringLiteral("Укажите выходной файл"));
        return;
    }
    if (password.isEmpty()) {
        m_prompts.message(clock::applicationTitle(), QStringLiteral("Укажите пароль"));
        return;
    }
    // Clears the digest so the label never shows one from an earlier job.
    m_checksum->clear();
    const QString status =
        encrypting ? QStringLiteral("Шифрую !!!") : QStringLiteral("ДЕшифрую !!!");
    m_status->setText(status);
    // The key and the cipher are made here, so the module and its providers
    // load on this thread; the job gets streams of its own.
    const QByteArray key = m_crypt.keyFromPassword(cipher, password);
    QString error;
    std::shared_ptr<BlockStream> stream = m_crypt.openStream(cipher, key, encrypting, &error);
    std::shared_ptr<BlockStream> older;
    // Decrypting Blowfish also opens a LockBoxBlowfish stream from the same key, and decryptFile
    // gets both. The job is refused unless both open.
    if (stream && cipher == BlockCipher::Blowfish && !encrypting)
        older = m_crypt.openStream(BlockCipher::LockBoxBlowfish, key, false, &error);
    // The status set above goes back to kReady before the error shows. The error text comes from
    // whichever openStream call failed.
    if (!stream || (cipher == BlockCipher::Blowfish && !encrypting && !older)) {
        m_status->setText(kReady);
        fail(error);
        return;
    }
    const int block = cipherBlockSize(cipher);
    // [=] copies the shared_ptrs, so the streams live as long as the closure. older.get() is null
    // for every decryption except Blowfish.
    FileJobRunner::Work work = [=](JobControl &control) {
        return encrypting ? encryptFile(*stream, block, input, output, control)
                          : decryptFile(*stream, older.get(), block, input, output, control);
    };
    // A non-empty success text marks this as a file job for finish.
    start(std::move(work), status,
          encrypting ? QStringLiteral("Зашифровано!") : QStringLiteral("Дешифровано!"));
}

// Needs only the input field; the password and output fields are not read.
void EncryptionTab::runDigest()
{
    if (m_jobs.isRunning())
        return;
    const QString input = m_input->text();
    if (input.isEmpty()) {
        m_prompts.message(clock::applicationTitle(), QStringLiteral("Укажите исходный файл"));
        return;
    }
    const QString status = QStringLiteral("Считаю !!!");
    m_status->setText(status);
    QString error;
    std::shared_ptr<Md5Stream> md5 = m_crypt.openMd5(&error);
    if (!md5) {
        m_status->setText(kReady);
        fail(error);
        return;
    }
    // The empty success text tells finish to put the digest in the label.
    start([=](JobControl &control) { return md5File(*md5, input, control); }, status, QString());
}

// m_success must be set before the job starts, because finish reads it when the job ends.
// Resetting to 0 keeps a bar shown later from starting at the last job's value.
void EncryptionTab::start(FileJobRunner::Work work, const QString &status, const QString &success)
{
    m_success = success;
    m_status->setText(status);
    m_progress->setValue(0);
    setBusy(true);
    m_jobs.start(std::move(work));
}

// Buttons, bar and status are restored on every ending. A cancelled job shows no message and does
// not emit jobEnded.
void EncryptionTab::finish(const JobResult &result)
{
    setBusy(false);
    m_progress->hide();
    m_status->setText(kReady);
    if (result.cancelled)
        return;
    if (!result.ok())
        fail(result.error);
    else if (m_success.isEmpty()) {
        m_checksum->setText(result.digest);
        m_prompts.message(clock::applicationTitle(), QStringLiteral("Посчитал!"));
    } else
        m_prompts.message(clock::applicationTitle(), m_success);
    // Emitted only after the message, and never for a cancelled job.
    emit jobEnded();
}

// Runs at once on the GUI thread with no job, but still refuses while a file job runs. It needs
// the text and the password, not the file fields.
void EncryptionTab::runText(bool encrypting)
{
    if (m_jobs.isRunning())
        return;
    const QString text = m_text->toPlainText();
    const QString password = m_password->text();
    if (text.isEmpty()) {
        m_prompts.message(clock::applicationTitle(), QStringLiteral("Введите текст"));
        return;
    }
    if (password.isEmpty()) {
        m_prompts.message(clock::applicationTitle(), QStringLiteral("Укажите пароль"));
        return;
    }
    m_checksum->clear();
    m_status->setText(encrypting ? QStringLiteral("Шифрую !!!") : QStringLiteral("Дешифрую !!!"));
    // A text box's worth: done at once.
    const TextResult result =
        encrypting ? encryptText(m_crypt, password, text) : decryptText(m_crypt, password, text);
    // The box keeps its text on failure; only a successful result replaces it.
    if (result.ok())
        m_text->setPlainText(result.text);
    m_status->setText(kReady);
    if (!result.ok())
        fail(result.error);
    else
        m_prompts.message(clock::applicationTitle(), encrypting ? QStringLiteral("Зашифровано!")
                                                                : QStringLiteral("Дешифровано!"));
}

// Enables or disables every button in m_actions together.
void EncryptionTab::setBusy(bool busy)
{
    for (QPushButton *b : m_actions)
        b->setEnabled(!busy);
}

void EncryptionTab::browseInput()
{
    // Opens in the folder of the current input path.
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Исходный файл"),
                                                      startFolder(m_input->text()));
    if (!path.isEmpty())
        m_input->setText(QDir::toNativeSeparators(path));
}

void EncryptionTab::browseOutput()
{
    // The save dialog starts from the full current output path.
    const QString path =
        QFileDialog::getSaveFileName(this, QStringLiteral("Выходной файл"), m_output->text());
    if (!path.isEmpty())
        m_output->setText(QDir::toNativeSeparators(path));
}

} // namespace vremix::almanac
