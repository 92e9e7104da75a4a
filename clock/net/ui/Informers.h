#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace vremix::clock {
struct ClockContext;
class ToolWindowHost;
} // namespace vremix::clock

namespace vremix::net {

class InformerViewerProcess;

// The submenu "Информер": the viewer ("Просмотр", Ctrl+I), a program of its
// own, and the settings ("Настройка"), each at most once.
class Informers : public QObject
{
    Q_OBJECT
public:
    // `viewerProgram`: the viewer's program (viewerProgram()).
    Informers(const clock::ClockContext &ctx, clock::ToolWindowHost &tools, QString viewerProgram,
              std::function<void(int)> showHelp, QObject *parent = nullptr);
    ~Informers() override;

    // The viewer beside the program.
    static QString viewerProgram(const QString &programDir);

    void openViewer();
    void openSettings();
    // The clock ends: so does the viewer.
    void closeViewer();
    InformerViewerProcess &viewer() { return *m_viewer; }

    QString informerFile() const;
    QString pagePath() const;

private:
    const clock::ClockContext &m_ctx;
    clock::ToolWindowHost &m_tools;
    std::function<void(int)> m_showHelp;
    std::unique_ptr<InformerViewerProcess> m_viewer;
};

} // namespace vremix::net
