/*
 * Checks the mailboxes of mail.ini over POP3 on a timer or a menu command. A run goes run() →
 * nextAccount() → checkAccount() → the client's finished signal → accountDone() → nextAccount().
 * It ends in endRun(), or at the first mailbox that fails. m_current ties the client's result to
 * its account. Sizes found are staged in Runtime::announcing and only become announced in
 * endRun(), which the size-change rule compares against. Sealed passwords are opened once the key
 * is ready, and a run asked for before then waits in m_runWhenKey.
 */
#include "clock/net/logic/MailCheck.h"

#include "clock/core/logic/ClockApp.h"
#include "clock/core/logic/ClockContext.h"
#include "clock/core/logic/MenuBinder.h"
#include "clock/core/logic/SettingsStore.h"
#include "clock/core/logic/Speech.h"
#include "clock/core/logic/TimerTable.h"
#include "common/CredentialCodec.h"
#include "common/CredentialFiles.h"
#include "common/IniFile.h"
#include "common/Prompts.h"
#include "common/platform/DataProtection.h"
#include "common/platform/OnlineState.h"
#include "common/platform/Sound.h"

#include <algorithm>

namespace vremix::net {

MailCheck::MailCheck(const clock::ClockContext &ctx, Notice &notice,
                     std::function<void()> openSettings, QObject *parent)
    : QObject(parent), m_ctx(ctx), m_notice(notice), m_path(ctx.profile.userFile(mailkeys::file))
{
    clock::setUpTimer(m_timer, clock::TimerId::MailCheck);
    const CredentialCodec codec(m_ctx.platform.protection);
    // false: sealed passwords are not opened here; keyReady() opens them once the key is prepared.
    m_settings = loadMailSettings(IniFile(m_path), codec, &m_loadProblems, false);
    followSettings();
    // Sealed passwords need the key: asked for without waiting, so the start
    // goes on while a keyring asks to be unlocked.
    if (waitsForKey()) {
        // Without a protection service, keyReady() runs at once with a codec that has none.
        if (m_ctx.platform.protection)
            m_ctx.platform.protection->prepareKey(DataProtection::KeyNeed::Open, this,
                                                  [this] { keyReady(); });
        else
            keyReady();
    } else if (hasClearPasswords(m_settings) && m_ctx.platform.protection) {
        // An existing key, looked up now, seals them at the next save; none
        // is made here (that may ask the person), only where one is typed.
        m_ctx.platform.protection->prepareKey(DataProtection::KeyNeed::Open, this, [] {});
    }

    connect(&m_timer, &QTimer::timeout, this, &MailCheck::run);
    connect(&m_client, &Pop3Client::finished, this, [this](const Pop3Result &result) {
        // A result that arrives while no account is being checked (m_current -1) is dropped.
        if (m_current >= 0)
            accountDone(m_current, result);
    });
    m_ctx.menu.bind(QStringLiteral("mailCheck"), [this] { run(); });
    m_ctx.menu.bind(QStringLiteral("mailSettings"), std::move(openSettings));
    // mail.ini is written as part of every settings save; the lambda's return reports success.
    m_ctx.store.addCompanionFile([this] { return save(); });
}

void MailCheck::followSettings()
{
    // An interval of 0 keeps the check switched on but never fires.
    if (m_settings.intervalMs > 0)
        m_timer.setInterval(m_settings.intervalMs);
    if (m_settings.checkEnabled && m_settings.intervalMs > 0) {
        if (!m_timer.isActive())
            m_timer.start();
    } else {
        m_timer.stop();
    }
}

void MailCheck::apply(const MailSettings &settings)
{
    m_settings = settings;
    followSettings();
    emit statusChanged();
}

void MailCheck::keyReady()
{
    QStringList problems;
    // A new codec is made now that the key has been prepared.
    openSealedPasswords(m_settings, CredentialCodec(m_ctx.platform.protection), &problems);
    emit statusChanged();
    if (!problems.isEmpty()) {
        m_loadProblems += problems;
        emit problemsFound();
    }
    // exchange() reads and clears the flag in one step, so a run deferred while waiting for the
    // key starts once.
    if (std::exchange(m_runWhenKey, false))
        run();
}

bool MailCheck::waitsForKey() const
{
    return std::any_of(m_settings.accounts.cbegin(), m_settings.accounts.cend(),
                       [](const MailAccount &a) { return a.waitsForKey(); });
}

bool MailCheck::save()
{
    // Never asks for the key: values as read go back as they were, and only
    // what the settings window already sealed is new.
    const CredentialCodec codec(m_ctx.platform.protection);
    // An empty m_saveProblem means the file was written.
    m_saveProblem = writeCredentialFile(m_path, credentialfiles::kMail, m_ctx.store.path(),
                                        [&](IniFile &ini, CredentialTally &tally) {
                                            return storeMailSettings(m_settings, codec, ini, tally);
                                        });
    return m_saveProblem.isEmpty();
}

QList<MailStatus> MailCheck::status() const
{
    QList<MailStatus> list;
    for (int i = 0; i < MailSettings::kAccounts; ++i) {
        const MailAccount &a = m_settings.accounts[i];
        const Runtime &r = m_runtime[i];
        // One entry per account slot, disabled ones included, in slot order.
        list.append({a.name, a.enabled, r.count, r.size, r.lastCheck});
    }
    return list;
}

void MailCheck::run()
{
    // A timer tick or menu command during a run is ignored, not queued.
    if (m_running)
        return;
    if (waitsForKey()) {
        m_runWhenKey = true;
        return;
    }
    // When the platform reports offline the run is skipped silently; with no online service the
    // check always runs.
    if (m_ctx.platform.online && !m_ctx.platform.online->isOnline())
        return;
    m_notice.close();
    m_running = true;
    m_news = false;
    // Nothing a run that was cut short found counts as told.
    for (Runtime &r : m_runtime)
        r.announcing.reset();
    // The notice text starts with this heading, and accountDone() appends the name of each mailbox
    // with news.
    m_text = kNoticeStart.toString();
    nextAccount(-1);
}

void MailCheck::nextAccount(int after)
{
    for (int i = after + 1; i < MailSettings::kAccounts; ++i) {
        if (!m_settings.accounts[i].enabled)
            continue;
        // The first enabled account is checked at once, later ones after m_pauseMs; the m_running
        // guard drops a pending check once the run has ended.
        if (after < 0) {
            checkAccount(i);
        } else {
            // A second between two mailboxes.
            QTimer::singleShot(m_pauseMs, this, [this, i] {
                if (m_running)
                    checkAccount(i);
            });
        }
        return;
    }
    // Reached when no enabled account follows; with none enabled at all, the run ends at once
    // without a notice, because m_news is false.
    endRun();
}

void MailCheck::checkAccount(int index)
{
    const MailAccount &a = m_settings.accounts[index];
    Runtime &r = m_runtime[index];
    // Zeroed so that the status shows nothing found while this mailbox is being checked.
    r.count = 0;
    r.size = 0;
    emit statusChanged();
    m_current = index;
    // Unreadable credentials are not sent to the server; the error is queued so that accountDone()
    // runs later from the event loop, as a client result would.
    if (a.hasUnreadable()) {
        Pop3Result broken;
        broken.error = QStringLiteral("Логин, пароль или сервер этого ящика не удаётся прочитать "
                                      "из файла настроек; введите их заново в настройках почты.");
        QMetaObject::invokeMethod(
            this, [this, index, broken] { accountDone(index, broken); }, Qt::QueuedConnection);
        return;
    }
    m_client.start({a.host, a.port, a.login, a.password}, m_options);
}

void MailCheck::accountDone(int index, const Pop3Result &result)
{
    m_current = -1;
    const MailAccount &a = m_settings.accounts[index];
    Runtime &r = m_runtime[index];
    if (!result.ok) {
        // The run ends at this mailbox; later ones wait for the next run.
        m_running = false;
        for (Runtime &each : m_runtime)
            each.announcing.reset();
        emit statusChanged();
        emit runFinished();
        m_ctx.prompts.message(clock::applicationTitle(),
                              QStringLiteral("Проверка почты «%1»: %2").arg(a.name, result.error),
                              MessageIcon::Error);
        return;
    }
    r.count = result.count;
    if (result.count > 0) {
        // The size is only taken when there are messages; an empty mailbox keeps the size of 0 set
        // in checkAccount().
        r.size = result.size;
        // With onlyOnSizeChange, announced 5000 and a size of 5000 give no news, while 7200 gives
        // news; without the option, any mail gives news.
        if (!m_settings.onlyOnSizeChange || r.announced != r.size) {
            m_news = true;
            r.announcing = r.size;
            m_text += QStringLiteral(" \n ") + a.name;
        }
    }
    r.lastCheck = m_ctx.now();
    emit statusChanged();
    nextAccount(index);
}

void MailCheck::endRun()
{
    m_running = false;
    for (Runtime &r : m_runtime) {
        // Only a run that reaches its end turns staged sizes into announced ones.
        if (r.announcing)
            r.announced = *std::exchange(r.announcing, std::nullopt);
    }
    // The notice and sound need both the notify setting and news from some mailbox; the sound also
    // needs a sound service.
    if (m_settings.notify && m_news) {
        if (m_ctx.platform.sound)
            m_ctx.platform.sound->play({clock::mailPiece()}, {});
        m_notice.show(kNoticeTitle.toString(), m_text);
    }
    emit runFinished();
}

} // namespace vremix::net
