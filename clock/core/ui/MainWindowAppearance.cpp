// The look of the clock: font, text and background colours, themes and the
// window's transparency.
#include "clock/core/ui/MainWindow.h"

#include "clock/core/logic/Appearance.h"
#include "common/IniFile.h"
#include "clock/core/ui/SkinChooser.h"
#include "common/skins/SkinLibrary.h"
#include "clock/core/ui/ToolWindowHost.h"
#include "clock/core/ui/TransparencyWindow.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QLabel>

namespace vremix::clock {
namespace {

// The settings hold colours as integer colour refs; these helpers convert through Rgb to and from
// QColor, dropping alpha.
QColor toColor(int colorRef)
{
    const Rgb rgb = rgbFromColorRef(colorRef);
    return QColor(rgb.r, rgb.g, rgb.b);
}

int toColorRef(const QColor &c)
{
    return colorRefFromRgb({c.red(), c.green(), c.blue()});
}

} // namespace

// Connects each appearance menu item to its handler. The skin item opens a SkinChooser through the
// tool host, and the chooser applies a picked name at once.
void MainWindow::bindAppearance()
{
    bind(QStringLiteral("chooseFont"), [this] { chooseClockFont(); });
    bind(QStringLiteral("fontColor"), [this] { chooseTextColour(); });
    bind(QStringLiteral("colorAsTheme"), [this] { toggleColourAsTheme(); });
    bind(QStringLiteral("menuSkinOff"), [this] {
        // Checkable items have already flipped when the handler runs, so isChecked gives the new
        // value.
        m_settings.menuSkinOff = action(QStringLiteral("menuSkinOff"))->isChecked();
        applyTheme();
    });
    bind(QStringLiteral("themesOff"), [this] { toggleThemes(); });
    bind(QStringLiteral("backgroundColor"), [this] { chooseBackground(); });
    bind(QStringLiteral("transparencyOn"), [this] { toggleTransparency(); });
    bind(QStringLiteral("transparencySetup"), [this] { openTransparencySetup(); });
    bind(QStringLiteral("skin"), [this] {
        m_tools->open(SkinChooser::windowName(), [this] {
            return new SkinChooser(m_skins->names(), m_settings.skin,
                                   [this](const QString &name) { applySkinByName(name); });
        });
    });
}

void MainWindow::applyAppearance()
{
    // Opacity is set here only when transparency is on; otherwise the window keeps its current
    // opacity.
    if (m_settings.transparency)
        setBlend(storedTransparencyLevel());
    applyTheme();
}

void MainWindow::applySkinByName(const QString &name)
{
    selectSkin(name);
    applyTheme();
}

void MainWindow::selectSkin(const QString &name)
{
    // The fallback order is the named skin, then the default ClockSettings skin, then the first
    // skin in the library. If none is found, the requested name is kept and the sheet, text colour
    // and radius are cleared.
    std::optional<Skin> skin = m_skins->find(name);
    if (!skin)
        skin = m_skins->find(ClockSettings{}.skin);
    if (!skin && !m_skins->names().isEmpty())
        skin = m_skins->find(m_skins->names().first());
    m_settings.skin = skin ? skin->name : name;
    m_skinSheet = skin ? skin->styleSheet : QString();
    m_skinText = skin ? skin->textColor : QColor();
    m_skinRadius = skin ? skin->cornerRadius : 0;
}

void MainWindow::applyStyleSheet()
{
    // Style sheets are set application-wide, so nothing happens unless the instance is a
    // QApplication.
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (!app)
        return;
    const bool themes = !m_settings.skinsOff;
    QString sheet = themes ? m_skinSheet : QString();
    // With menuSkinOff set, the skin's sheet is used without its menu rules.
    if (themes && m_settings.menuSkinOff)
        sheet = withoutMenuRules(sheet);
    // Setting the same sheet again is skipped, since it would re-polish every widget.
    if (app->styleSheet() != sheet)
        app->setStyleSheet(sheet);
}

void MainWindow::applyShape()
{
    // With a skin the window takes its rounded outline.
    if (!m_settings.skinsOff && m_skinRadius > 0)
        setMask(roundedWindowRegion(size(), m_skinRadius));
    else
        clearMask();
}

void MainWindow::applyTheme()
{
    const bool themes = !m_settings.skinsOff;
    // menuSkinOff only matters with themes and backgroundColor only without them, so each item is
    // enabled only in its own case.
    action(QStringLiteral("menuSkinOff"))->setEnabled(themes);
    action(QStringLiteral("backgroundColor"))->setEnabled(!themes);
    // The application sheet is applied first, then the widget sheets that set the colours, then
    // the mask for the current size.
    applyStyleSheet();
    applyColours();
    applyShape();
}

void MainWindow::applyColours()
{
    // Themes off: the panel in its own colour and the text in its own.
    if (m_settings.skinsOff) {
        m_panel->setStyleSheet(QStringLiteral("QFrame#PANEL { background-color: %1; }")
                                   .arg(toColor(m_settings.backgroundColor).name()));
        m_label->setStyleSheet(QStringLiteral("color: %1;").arg(toColor(m_settings.fontColor).name()));
        return;
    }
    m_panel->setStyleSheet(QString());
    // fontColorType 1 uses the chosen colour, and 2 uses the skin's text colour if it is valid.
    // Any other value, or 2 with no skin colour, leaves the text colour to the skin sheet.
    if (m_settings.fontColorType == 1)
        m_label->setStyleSheet(QStringLiteral("color: %1;").arg(toColor(m_settings.fontColor).name()));
    else if (m_settings.fontColorType == 2 && m_skinText.isValid())
        m_label->setStyleSheet(QStringLiteral("color: %1;").arg(m_skinText.name()));
    else
        m_label->setStyleSheet(QString());
}

QColor MainWindow::clockTextColour() const
{
    return m_label->palette().color(m_label->foregroundRole());
}

QColor MainWindow::panelColour() const
{
    return m_panel->palette().color(m_panel->backgroundRole());
}

void MainWindow::chooseClockFont()
{
    const std::optional<QFont> font = m_env.chooseFont(m_label->font());
    if (!font)
        return;
    m_label->setFont(*font);
    m_settings.fontName = font->family();
    // A font sized in pixels reports a pointSize of -1, so in that case the stored size is kept.
    m_settings.fontSize = font->pointSize() > 0 ? font->pointSize() : m_settings.fontSize;
    m_settings.fontBold = font->bold();
    m_settings.fontItalic = font->italic();
    m_heightMargin = heightMarginFor(m_settings.fontSize);
    // The next tick measures with + 14; the font change itself with + 12.
    fitToText(m_label->text(), 12);
}

void MainWindow::chooseTextColour()
{
    const std::optional<QColor> colour = m_env.chooseColor(clockTextColour());
    if (!colour)
        return;
    m_settings.fontColor = toColorRef(*colour);
    // The label's sheet is set directly; the next applyColours recomputes it from fontColorType
    // and the themes setting.
    m_label->setStyleSheet(QStringLiteral("color: %1;").arg(colour->name()));
}

void MainWindow::toggleColourAsTheme()
{
    // The item has already flipped: checked means "the skin's colour".
    m_settings.fontColorType = action(QStringLiteral("colorAsTheme"))->isChecked() ? 2 : 1;
    applyColours();
}

void MainWindow::toggleThemes()
{
    m_settings.skinsOff = action(QStringLiteral("themesOff"))->isChecked();
    applyTheme();
}

void MainWindow::chooseBackground()
{
    const std::optional<QColor> colour = m_env.chooseColor(toColor(m_settings.backgroundColor));
    if (!colour)
        return;
    m_settings.backgroundColor = toColorRef(*colour);
    applyColours();
}

int MainWindow::storedTransparencyLevel() const
{
    const IniFile ini(m_env.profile.userFile(keys::settingsFile));
    // The level is read from the settings file on every call, defaults to 250 and is clamped to
    // 0..255. For example, 128 gives an opacity of 128/255, about 0.50.
    return std::clamp(ini.readInteger(keys::general, u"Уровень_прозрачности", 250), 0, 255);
}

void MainWindow::setBlend(std::optional<int> level)
{
    // No level means fully opaque.
    setWindowOpacity(level ? *level / 255.0 : 1.0);
}

void MainWindow::toggleTransparency()
{
    m_settings.transparency = action(QStringLiteral("transparencyOn"))->isChecked();
    // Turning transparency on restores the stored level; turning it off makes the window opaque.
    setBlend(m_settings.transparency ? std::optional<int>(storedTransparencyLevel()) : std::nullopt);
}

void MainWindow::openTransparencySetup()
{
    m_tools->open(TransparencyWindow::windowName(), [this] {
        // Of the three callbacks, the first sets the opacity live, the second saves the level and
        // turns transparency on, and the third resets the window to fully opaque.
        return new TransparencyWindow(
            storedTransparencyLevel(), [this](int level) { setBlend(level); },
            [this](int level) {
                IniFile ini(m_env.profile.userFile(keys::settingsFile));
                ini.writeInteger(keys::general, u"Уровень_прозрачности", level);
                // The level is saved at once, so later calls to storedTransparencyLevel read the
                // new value.
                ini.save();
                action(QStringLiteral("transparencyOn"))->setChecked(true);
                m_settings.transparency = true;
            },
            [this] { setBlend(std::nullopt); });
    });
}

} // namespace vremix::clock
