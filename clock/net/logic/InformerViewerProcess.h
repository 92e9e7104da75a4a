#pragma once

#include <QByteArray>
#include <QObject>
#include <QProcess>
#include <QStringList>

namespace vremix::net {

// The informer viewer runs as a program of its own (vremix-informer), so the
// clock never maps the web engine and a failing engine cannot end the clock.
// One viewer at a time: opening it again brings it to the front. Its input
// pipe is its lifeline: closing it (or the clock's end, however it comes)
// ends the viewer.
class InformerViewerProcess : public QObject
{
    Q_OBJECT
public:
    explicit InformerViewerProcess(QString program, QObject *parent = nullptr);
    // Ends the viewer if it still runs (close() was not called, or it did not
    // end when asked).
    ~InformerViewerProcess() override;

    // "Просмотр": starts the viewer with these arguments, or brings the
    // running one to the front.
    void open(const QStringList &arguments);
    // Asks the viewer to end (the clock ends).
    void close();
    bool isRunning() const;

    static QString programName() { return QStringLiteral("vremix-informer"); }

signals:
    // The viewer's window is up; `withView` is false when it has no web view.
    void shown(bool withView);
    void helpRequested(int topic);
    // The viewer could not start or ended with an error; the text says so.
    void failed(const QString &why);

private:
    void readOutput();
    void finished(int exitCode, QProcess::ExitStatus status);
    QString lastErrorLine() const;

    QString m_program;
    QProcess *m_process = nullptr;
    QByteArray m_errors;
    bool m_closing = false;
};

} // namespace vremix::net
