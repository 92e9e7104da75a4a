/*
 * Wraps a QWebEngineView that belongs to the parent widget; this object is a child of the same
 * parent. It loads local files or a short HTML note, saves the page through the profile's download
 * mechanism, prints through a dialog, a preview or straight to PDF, and reports results that
 * finish later through callbacks. The destroyed connection clears m_view, but of the methods only
 * title() checks it.
 */
#include "clock/net/viewer/WebInformerBrowser.h"

#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QWebEngineDownloadRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <memory>

namespace vremix::net {

WebInformerBrowser::WebInformerBrowser(QWidget *parent)
    : QObject(parent), m_view(new QWebEngineView(parent))
{
    m_view->setObjectName(QStringLiteral("browser"));
    m_view->setAccessibleName(QStringLiteral("Информеры"));
    // The page is a local file made of pictures and HTML from the sites that
    // offer the informers: it must reach them.
    m_view->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
    // m_loaded may be empty; load results are then dropped.
    connect(m_view, &QWebEngineView::loadFinished, this, [this](bool ok) {
        if (m_loaded)
            m_loaded(ok);
    });
    // The view is deleted with its parent; this object must not outlive it.
    connect(m_view, &QObject::destroyed, this, [this] { m_view = nullptr; });
}

WebInformerBrowser::~WebInformerBrowser() = default;

QWidget *WebInformerBrowser::widget()
{
    return m_view;
}

void WebInformerBrowser::open(const QString &filePath)
{
    // A relative path is resolved against the process's current directory before it is turned into
    // a file URL.
    m_view->load(QUrl::fromLocalFile(QFileInfo(filePath).absoluteFilePath()));
}

void WebInformerBrowser::showNote(const QString &text)
{
    // The text is HTML-escaped, so characters such as < and & in a note show literally.
    m_view->setHtml(QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head>"
                                   "<body style=\"font-family: sans-serif; margin: 2em\">"
                                   "<p>%1</p></body></html>")
                        .arg(text.toHtmlEscaped()));
}

void WebInformerBrowser::setLoadedHandler(std::function<void(bool)> loaded)
{
    m_loaded = std::move(loaded);
}

void WebInformerBrowser::reload()
{
    m_view->reload();
}

QString WebInformerBrowser::title() const
{
    return m_view ? m_view->title() : QString();
}

void WebInformerBrowser::saveAs()
{
    const QString path = QFileDialog::getSaveFileName(
        m_view, QStringLiteral("Сохранить"), QDir::home().filePath(QStringLiteral("informer.htm")),
        QStringLiteral("Веб-страница (*.htm *.html)"));
    if (path.isEmpty())
        return;
    // The QPointer guards the warning against the view being deleted before the save ends; success
    // shows nothing.
    QPointer<QWebEngineView> view = m_view;
    save(path, [view, path](bool ok) {
        if (!ok && view)
            QMessageBox::warning(view, QStringLiteral("Информеры"),
                                 QStringLiteral("Не удалось сохранить страницу в %1.")
                                     .arg(QDir::toNativeSeparators(path)));
    });
}

void WebInformerBrowser::save(const QString &path, std::function<void(bool)> done)
{
    QWebEngineProfile *profile = m_view->page()->profile();
    // The connection lives in a shared_ptr so the lambda can disconnect itself: only the first
    // save-page download request is taken, and other downloads pass by untouched.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(profile, &QWebEngineProfile::downloadRequested, this,
                          [connection, done = std::move(done)](QWebEngineDownloadRequest *request) {
                              if (!request->isSavePageDownload())
                                  return;
                              disconnect(*connection);
                              // isFinishedChanged fires on every change of that flag, so done runs
                              // only once the request is finished, with true only for a completed
                              // download.
                              connect(request, &QWebEngineDownloadRequest::isFinishedChanged,
                                      request, [request, done] {
                                          if (request->isFinished() && done)
                                              done(request->state() ==
                                                   QWebEngineDownloadRequest::DownloadCompleted);
                                      });
                              // Accepting starts writing to the path given to page()->save below.
                              request->accept();
                          });
    // The download handler is connected before this call, so the request it produces is not
    // missed.
    m_view->page()->save(path, QWebEngineDownloadRequest::SingleHtmlSaveFormat);
}

void WebInformerBrowser::print()
{
    // The dialog returns before printing ends; the single-shot lambda captures the shared_ptr,
    // which keeps the printer alive until printFinished releases it.
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    QPrintDialog dialog(printer.get(), m_view);
    dialog.setWindowTitle(QStringLiteral("Печать "));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The printer must live until the view has printed.
    m_view->print(printer.get());
    connect(
        m_view, &QWebEngineView::printFinished, this, [printer](bool) {}, Qt::SingleShotConnection);
}

void WebInformerBrowser::printPreview()
{
    // A stack printer is enough here because exec blocks until the preview closes.
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog preview(&printer, m_view);
    preview.setWindowTitle(QStringLiteral("Предпросмотр печати"));
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            &WebInformerBrowser::printAndWait);
    preview.exec();
}

void WebInformerBrowser::printAndWait(QPrinter *printer)
{
    // The nested loop returns only on printFinished, so the preview has the finished pages when
    // paintRequested returns.
    QEventLoop loop;
    connect(m_view, &QWebEngineView::printFinished, &loop, &QEventLoop::quit);
    m_view->print(printer);
    loop.exec();
}

void WebInformerBrowser::printToPdf(const QString &path, std::function<void(bool)> done)
{
    // A single-shot connection made before printToPdf, so each call's callback gets exactly one
    // result.
    connect(
        m_view, &QWebEngineView::pdfPrintingFinished, this,
        [done = std::move(done)](const QString &, bool ok) {
            if (done)
                done(ok);
        },
        Qt::SingleShotConnection);
    m_view->printToPdf(path);
}

} // namespace vremix::net
