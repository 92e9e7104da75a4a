#pragma once

#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace vremix::clock {

// A subsystem's own tab of the settings dialog. The dialog makes the page when
// it opens and applies it after its own steps, in the order pages were added.
class SettingsPage
{
public:
    virtual ~SettingsPage() = default;
    virtual QString title() const = 0;
    // The page's controls, filled from the settings.
    virtual QWidget *create(QWidget *parent) = 0;
    // Takes the controls into the settings; false stops the apply, after the
    // page has told the user why.
    virtual bool apply() = 0;
};

using SettingsPageFactory = std::function<std::unique_ptr<SettingsPage>()>;

} // namespace vremix::clock
