#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace vremix::net {

// The web view of the informer viewer. It lives in the module
// libvremix_informer_browser.so, which the clock loads when the viewer first
// opens, so the clock itself never maps Qt WebEngine. A plain interface, no
// QObject: the module and the clock share no meta-objects of their own.
class InformerBrowser
{
public:
    virtual ~InformerBrowser() = default;

    // The view. The browser and its view belong to the parent widget they
    // were made with and go with it; nobody deletes the browser itself.
    virtual QWidget *widget() = 0;
    // Shows a local file; `loaded(ok)` runs when it is loaded.
    virtual void open(const QString &filePath) = 0;
    virtual void setLoadedHandler(std::function<void(bool ok)> loaded) = 0;
    virtual void reload() = 0;
    virtual QString title() const = 0;

    // Asks where to save the page, then saves it there.
    virtual void saveAs() = 0;
    // Saves the page as one HTML file; `done(ok)` runs when it is written.
    virtual void save(const QString &path, std::function<void(bool ok)> done) = 0;
    // The print dialog, then printing.
    virtual void print() = 0;
    virtual void printPreview() = 0;
    virtual void printToPdf(const QString &path, std::function<void(bool ok)> done) = 0;
};

// The module's entry point.
using CreateInformerBrowser = InformerBrowser *(*)(QWidget *parent);
inline constexpr char kCreateInformerBrowser[] = "vremixCreateInformerBrowser";

} // namespace vremix::net
