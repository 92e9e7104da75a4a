#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QPrinter;
class QWebEngineView;

namespace vremix::net {

// The informer viewer's web view on Qt WebEngine. The view belongs to the
// parent widget it was made with and goes with it.
class WebInformerBrowser : public QObject
{
    Q_OBJECT
public:
    explicit WebInformerBrowser(QWidget *parent);
    ~WebInformerBrowser() override;

    QWidget *widget();
    // Shows a local file; the loaded handler runs when it is loaded.
    void open(const QString &filePath);
    // Shows a short note of the program's own in place of a page.
    void showNote(const QString &text);
    void setLoadedHandler(std::function<void(bool ok)> loaded);
    void reload();
    QString title() const;
    // Asks where to save the page, then saves it there.
    void saveAs();
    // Saves the page as one HTML file; `done(ok)` runs when it is written.
    void save(const QString &path, std::function<void(bool ok)> done);
    // The print dialog, then printing.
    void print();
    void printPreview();
    void printToPdf(const QString &path, std::function<void(bool ok)> done);

private:
    // Prints synchronously, as the preview dialog's paint request needs.
    void printAndWait(QPrinter *printer);

    QWebEngineView *m_view;
    std::function<void(bool)> m_loaded;
};

} // namespace vremix::net
