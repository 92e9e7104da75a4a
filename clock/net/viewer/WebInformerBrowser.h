#pragma once

#include "clock/net/ui/InformerBrowser.h"

#include <QObject>

class QPrinter;
class QWebEngineView;

namespace vremix::net {

// The informer viewer's browser on Qt WebEngine.
class WebInformerBrowser : public QObject, public InformerBrowser
{
    Q_OBJECT
public:
    explicit WebInformerBrowser(QWidget *parent);
    ~WebInformerBrowser() override;

    QWidget *widget() override;
    void open(const QString &filePath) override;
    void setLoadedHandler(std::function<void(bool ok)> loaded) override;
    void reload() override;
    QString title() const override;
    void saveAs() override;
    void save(const QString &path, std::function<void(bool ok)> done) override;
    void print() override;
    void printPreview() override;
    void printToPdf(const QString &path, std::function<void(bool ok)> done) override;

private:
    // Prints synchronously, as the preview dialog's paint request needs.
    void printAndWait(QPrinter *printer);

    QWebEngineView *m_view;
    std::function<void(bool)> m_loaded;
};

} // namespace vremix::net
