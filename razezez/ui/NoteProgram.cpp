#include "razezez/ui/NoteProgram.h"

#include "common/ui/QtTranslations.h"

#include "common/Prompts.h"
#include "common/platform/Desktop.h"
#include "common/skins/SkinLibrary.h"
#include "razezez/logic/NoteCommandLine.h"
#include "razezez/logic/NoteFiles.h"
#include "razezez/ui/NoteChannel.h"
#include "razezez/ui/NoteWindow.h"

#include <QApplication>
#include <QSessionManager>
#include <QTimer>

namespace vremix::razezez {

QString applicationTitle()
{
    return QStringLiteral("Записка --=Vremix=--");
}

void configureApplication()
{
    QCoreApplication::setApplicationName(applicationTitle());
    // The program ends when the note says so, after its save.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    installQtRussian();
}

NoteProgram::NoteProgram(const QStringList &arguments, NoteEnvironment env, QObject *parent)
    : QObject(parent), m_env(std::move(env)), m_window(std::make_unique<NoteWindow>())
{
    const NoteCommandLine line = NoteCommandLine::parse(arguments);
    m_number = line.number;
    m_commandLineError = line.error;
    m_window->setCloseHandler([this] { return userCloses(); });
}

NoteProgram::~NoteProgram() = default;

bool NoteProgram::start()
{
    if (!m_number) {
        m_window->showError(m_commandLineError);
        m_window->show();
        return true;
    }
    const Profile profile = m_env.profile();
    m_channel = std::make_unique<NoteChannel>(noteChannelName(*m_number, profile.userName()));
    switch (m_channel->claim()) {
    case NoteChannel::Claim::AlreadyRunning:
        return false;
    case NoteChannel::Claim::Failed:
        // The note still keeps its text; only the clock cannot close it.
        qWarning("razezez: no channel \"%s\": %s", qUtf8Printable(m_channel->name()),
                 qUtf8Printable(m_channel->errorString()));
        break;
    case NoteChannel::Claim::Listening:
        break;
    }
    connect(m_channel.get(), &NoteChannel::quitRequested, this, &NoteProgram::end);

    m_files = std::make_unique<NoteFiles>(profile, *m_number);
    const NoteFiles::Loaded loaded = m_files->load();
    m_window->place(loaded.placement);
    m_skinName = loaded.placement.skin;
    applySkin(profile);
    m_window->setWindowTitle(noteWindowTitle(*m_number));
    m_window->setText(loaded.text.value_or(NoteWindow::initialText()));

    if (auto *gui = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        connect(gui, &QGuiApplication::commitDataRequest, this, [this](QSessionManager &manager) {
            save();
            manager.release();
        });
    }
    m_window->show();
    // The box waits for the event loop: a quit that comes while it is open
    // must find the loop running to end it.
    if (!loaded.problems.isEmpty())
        QTimer::singleShot(0, this, [this, text = loaded.problems.join(u'\n')] {
            m_env.prompts->message(noteWindowTitle(*m_number), text, MessageIcon::Warning);
        });
    return true;
}

void NoteProgram::applySkin(const Profile &profile)
{
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (!app)
        return;
    // The same library as the clock's: the built-in skins and the skins
    // folder beside the programs. An unknown name leaves the plain look.
    const SkinLibrary skins(profile.deliveredFile(u"skins"));
    if (const std::optional<Skin> skin = skins.find(m_skinName))
        vremix::applySkin(*app, *skin);
    else
        app->setStyleSheet(QString());
}

QStringList NoteProgram::save()
{
    if (!m_files)
        return {};
    NotePlacement placement = m_window->placement();
    placement.skin = m_skinName;
    return m_files->save(placement, m_window->text(), m_env.now());
}

void NoteProgram::end()
{
    if (m_ended)
        return;
    m_ended = true;
    // Nobody is there to answer a box: what failed goes to the log.
    for (const QString &problem : save())
        qWarning("razezez: %s", qUtf8Printable(problem));
    emit finished();
}

bool NoteProgram::userCloses()
{
    if (m_ended)
        return true;
    const QStringList problems = save();
    if (!problems.isEmpty() &&
        !m_env.prompts->askYesNo(m_window->windowTitle(),
                                 problems.join(u'\n') +
                                     QStringLiteral("\n\nЗакрыть записку без сохранения?"),
                                 MessageIcon::Warning))
        return false;
    m_ended = true;
    emit finished();
    return true;
}

} // namespace vremix::razezez
