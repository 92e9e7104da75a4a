#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace vremix::clock {
struct ClockContext;
class ToolWindowHost;
} // namespace vremix::clock

namespace vremix::net {

// The submenu "Информер": the viewer ("Просмотр", Ctrl+I) and the settings
// ("Настройка"), each window at most once.
class Informers : public QObject
{
    Q_OBJECT
public:
    // `modulePath`: the web view's module (InformerViewer::modulePath).
    Informers(const clock::ClockContext &ctx, clock::ToolWindowHost &tools, QString modulePath,
              std::function<void(int)> showHelp, QObject *parent = nullptr);

    void openViewer();
    void openSettings();

    QString informerFile() const;
    QString pagePath() const;

private:
    const clock::ClockContext &m_ctx;
    clock::ToolWindowHost &m_tools;
    QString m_modulePath;
    std::function<void(int)> m_showHelp;
};

} // namespace vremix::net
