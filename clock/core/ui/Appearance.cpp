/*
 * Keeps the clock's look in step with the settings store. Menu handlers write a setting with
 * store.update and then reapply, and applyTheme runs the sheet, colour and shape steps in turn.
 * Skins come from a library read from the delivered skins file, and the strip carries only its own
 * rules until styleWholeProgram moves the full sheet onto the application. Before attach gives a
 * strip, the strip steps and the font save hook do nothing.
 */
#include "clock/core/ui/Appearance.h"

#include "clock/core/logic/AppearanceRules.h"
#include "clock/core/logic/ClockContext.h"
#include "clock/core/logic/MenuBinder.h"
#include "clock/core/logic/SettingsStore.h"
#include "clock/core/logic/SettingsTable.h"
#include "clock/core/ui/SkinChooser.h"
#include "clock/core/ui/StripLook.h"
#include "clock/core/ui/ToolWindowHost.h"
#include "clock/core/ui/TransparencyWindow.h"
#include "common/IniFile.h"
#include "common/skins/SkinLibrary.h"

#include <QApplication>

#include <algorithm>

namespace vremix::clock {
namespace {

// The 0–255 transparency level lives under this key in the general section and is read and written
// straight in the file.
const QString kTransparencyKey = QStringLiteral("Уровень_прозрачности");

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

Appearance::Appearance(const ClockContext &ctx, ToolWindowHost &tools, ChooseFont chooseFont,
                       ChooseColour chooseColour, QObject *parent)
    : QObject(parent), m_ctx(ctx), m_tools(tools), m_chooseFont(std::move(chooseFont)),
      m_chooseColour(std::move(chooseColour)),
      m_skins(std::make_unique<SkinLibrary>(ctx.profile.deliveredFile(u"skins")))
{
    MenuBinder &menu = m_ctx.menu;
    menu.bind(QStringLiteral("chooseFont"), [this] { chooseClockFont(); });
    menu.bind(QStringLiteral("fontColor"), [this] { chooseTextColour(); });
    menu.bind(QStringLiteral("colorAsTheme"), [this] { toggleColourAsTheme(); });
    // The item's checked state after the click is taken as the new value.
    menu.bind(QStringLiteral("menuSkinOff"), [this] {
        const bool on = m_ctx.menu.isChecked(QStringLiteral("menuSkinOff"));
        m_ctx.store.update([on](ClockSettings &s) { s.look.menuSkinOff = on; });
        applyTheme();
    });
    menu.bind(QStringLiteral("themesOff"), [this] {
        const bool on = m_ctx.menu.isChecked(QStringLiteral("themesOff"));
        m_ctx.store.update([on](ClockSettings &s) { s.look.skinsOff = on; });
        applyTheme();
    });
    menu.bind(QStringLiteral("backgroundColor"), [this] { chooseBackground(); });
    menu.bind(QStringLiteral("transparencyOn"), [this] { toggleTransparency(); });
    menu.bind(QStringLiteral("transparencySetup"), [this] { openTransparencySetup(); });
    menu.bind(QStringLiteral("skin"), [this] {
        m_tools.open(SkinChooser::windowName(), [this] {
            // The chooser gets the library's names and the current skin. A pick goes through
            // applySkinByName, so an unknown name falls back as any other would.
            return new SkinChooser(m_skins->names(), m_ctx.store.get().look.skin,
                                   [this](const QString &name) { applySkinByName(name); });
        });
    });

    const AppearanceSettings &look = m_ctx.store.get().look;
    // Every type other than 1 shows as checked.
    menu.setChecked(QStringLiteral("colorAsTheme"), look.fontColorType != 1);
    menu.setChecked(QStringLiteral("menuSkinOff"), look.menuSkinOff);
    menu.setChecked(QStringLiteral("themesOff"), look.skinsOff);
    menu.setChecked(QStringLiteral("transparencyOn"), look.transparency);

    // The font the strip shows is the one the save keeps.
    m_ctx.store.addSaveHook([this](ClockSettings &s) {
        // Before attach there is no strip, so the settings keep their font fields. A font with no
        // point size (pixel-sized) keeps the stored size.
        if (!m_strip)
            return;
        const QFont f = m_strip->clockFont();
        s.face.fontName = f.family();
        s.face.fontSize = f.pointSize() > 0 ? f.pointSize() : s.face.fontSize;
        s.face.fontBold = f.bold();
        s.face.fontItalic = f.italic();
    });

    // Runs after the menu checks are set. An unknown stored name is replaced in the settings by
    // the skin actually found.
    selectSkin(look.skin);
}

Appearance::~Appearance() = default;

void Appearance::attach(StripLook &strip)
{
    m_strip = &strip;
    const FaceSettings &face = m_ctx.store.get().face;
    QFont f(face.fontName);
    f.setPointSize(face.fontSize);
    f.setBold(face.fontBold);
    f.setItalic(face.fontItalic);
    m_strip->setClockFont(f, heightMarginFor(face.fontSize));
    // With transparency off, the opacity is left as it is.
    if (m_ctx.store.get().look.transparency)
        setBlend(storedTransparencyLevel());
    applyTheme();
}

void Appearance::applySkinByName(const QString &name)
{
    selectSkin(name);
    applyTheme();
}

void Appearance::selectSkin(const QString &name)
{
    // Fallback order is the named skin, then the default settings' skin, then the library's first.
    // With none found, the requested name stays while the sheet and text colour are empty and the
    // radius is 0. For example, a missing "X" with the default also missing and names A, B gives
    // A, which is written to the settings.
    std::optional<Skin> skin = m_skins->find(name);
    if (!skin)
        skin = m_skins->find(defaultSettings().look.skin);
    if (!skin && !m_skins->names().isEmpty())
        skin = m_skins->find(m_skins->names().first());
    const QString chosen = skin ? skin->name : name;
    // The store is updated only when the name changes.
    if (chosen != m_ctx.store.get().look.skin)
        m_ctx.store.update([&](ClockSettings &s) { s.look.skin = chosen; });
    m_skinSheet = skin ? skin->styleSheet : QString();
    m_skinText = skin ? skin->textColor : QColor();
    m_skinRadius = skin ? skin->cornerRadius : 0;
}

void Appearance::styleWholeProgram()
{
    // One-way: once set, the whole-program styling stays for this object's life.
    if (m_wholeProgram)
        return;
    m_wholeProgram = true;
    applyStyleSheet();
}

void Appearance::applyStyleSheet()
{
    const AppearanceSettings &look = m_ctx.store.get().look;
    const bool themes = !look.skinsOff;
    QString sheet = themes ? m_skinSheet : QString();
    // Menu rules are dropped only with themes on; with themes off the sheet is already empty.
    if (themes && look.menuSkinOff)
        sheet = withoutMenuRules(sheet);
    if (!m_wholeProgram) {
        // Before whole-program styling, only the strip's part of the sheet applies.
        if (m_strip)
            m_strip->setStripStyleSheet(stripRules(sheet));
        return;
    }
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    // The application sheet is set only when it differs, since setting one restyles every widget.
    // The strip's own sheet is then cleared so that only the application sheet styles it.
    if (app && app->styleSheet() != sheet)
        app->setStyleSheet(sheet);
    if (m_strip)
        m_strip->setStripStyleSheet(QString());
}

void Appearance::applyTheme()
{
    const bool themes = !m_ctx.store.get().look.skinsOff;
    // The menu-skin switch works only with themes on and the background colour only with themes
    // off; a greyed item carries its reason text.
    m_ctx.menu.setEnabled(QStringLiteral("menuSkinOff"), themes,
                          QStringLiteral("Темы выключены: у меню и так нет скина"));
    m_ctx.menu.setEnabled(QStringLiteral("backgroundColor"), !themes,
                          QStringLiteral("Подложка видна только при выключенных темах "
                                         "(«Выключить темы»)"));
    applyStyleSheet();
    applyColours();
    applyShape();
}

void Appearance::applyShape()
{
    // With a skin the strip takes its rounded outline.
    if (m_strip)
        m_strip->setCornerRadius(m_ctx.store.get().look.skinsOff ? 0 : m_skinRadius);
}

void Appearance::applyColours()
{
    if (!m_strip)
        return;
    const AppearanceSettings &look = m_ctx.store.get().look;
    // Themes off: the panel in its own colour and the text in its own.
    if (look.skinsOff) {
        m_strip->setColours(toColor(look.fontColor), toColor(look.backgroundColor));
        return;
    }
    // With themes on, the panel colour is always left as nullopt. Type 1 uses the stored text
    // colour and type 2 the skin's if it is valid; any other case passes nullopt for both.
    if (look.fontColorType == 1)
        m_strip->setColours(toColor(look.fontColor), std::nullopt);
    else if (look.fontColorType == 2 && m_skinText.isValid())
        m_strip->setColours(m_skinText, std::nullopt);
    else
        m_strip->setColours(std::nullopt, std::nullopt);
}

void Appearance::chooseClockFont()
{
    m_ctx.beforeWindow();
    const std::optional<QFont> font = m_chooseFont(m_strip->clockFont());
    if (!font)
        return;
    // A font with no point size keeps the stored size, which also feeds the height margin.
    const int size = font->pointSize() > 0 ? font->pointSize() : m_ctx.store.get().face.fontSize;
    m_ctx.store.update([&](ClockSettings &s) {
        s.face.fontName = font->family();
        s.face.fontSize = size;
        s.face.fontBold = font->bold();
        s.face.fontItalic = font->italic();
    });
    m_strip->setClockFont(*font, heightMarginFor(size));
    // The next tick measures with + 14; the font change itself with + 12.
    m_strip->refit(12);
}

void Appearance::chooseTextColour()
{
    m_ctx.beforeWindow();
    const std::optional<QColor> colour = m_chooseColour(m_strip->textColour());
    if (!colour)
        return;
    m_ctx.store.update([&](ClockSettings &s) { s.look.fontColor = toColorRef(*colour); });
    // Shown at once, whatever the colour type says until the next change.
    m_strip->setColours(*colour,
                        m_ctx.store.get().look.skinsOff
                            ? std::optional<QColor>(toColor(m_ctx.store.get().look.backgroundColor))
                            : std::nullopt);
}

void Appearance::toggleColourAsTheme()
{
    // The item has already flipped: checked means "the skin's colour".
    const int type = m_ctx.menu.isChecked(QStringLiteral("colorAsTheme")) ? 2 : 1;
    // applyColours redraws the strip under the new type at once.
    m_ctx.store.update([type](ClockSettings &s) { s.look.fontColorType = type; });
    applyColours();
}

void Appearance::chooseBackground()
{
    m_ctx.beforeWindow();
    const std::optional<QColor> colour =
        m_chooseColour(toColor(m_ctx.store.get().look.backgroundColor));
    if (!colour)
        return;
    m_ctx.store.update([&](ClockSettings &s) { s.look.backgroundColor = toColorRef(*colour); });
    // Redrawn through applyColours, which shows the background only with themes off.
    applyColours();
}

int Appearance::storedTransparencyLevel() const
{
    // A missing key reads as 250, and every value is clamped to 0–255, so 300 reads as 255 and −5
    // as 0.
    return std::clamp(m_ctx.store.readFile().readInteger(keys::general, kTransparencyKey, 250), 0,
                      255);
}

void Appearance::setBlend(std::optional<int> level)
{
    // The level maps to opacity over 255, so 250 gives about 0.98; nullopt gives full opacity,
    // 1.0.
    if (m_strip)
        m_strip->setOpacity(level ? *level / 255.0 : 1.0);
}

void Appearance::toggleTransparency()
{
    const bool on = m_ctx.menu.isChecked(QStringLiteral("transparencyOn"));
    m_ctx.store.update([on](ClockSettings &s) { s.look.transparency = on; });
    // Turning on reads the level from the file again; turning off makes the strip opaque.
    setBlend(on ? std::optional<int>(storedTransparencyLevel()) : std::nullopt);
}

void Appearance::openTransparencySetup()
{
    m_tools.open(TransparencyWindow::windowName(), [this] {
        // The window starts at the stored level. The first callback previews a level on the strip.
        // The second writes the level to the file, checks the menu item and turns transparency on
        // in the settings. The last returns the strip to full opacity.
        return new TransparencyWindow(
            storedTransparencyLevel(), [this](int level) { setBlend(level); },
            [this](int level) {
                m_ctx.store.writeKeys([level](IniFile &ini) {
                    ini.writeInteger(keys::general, kTransparencyKey, level);
                });
                m_ctx.menu.setChecked(QStringLiteral("transparencyOn"), true);
                m_ctx.store.update([](ClockSettings &s) { s.look.transparency = true; });
            },
            [this] { setBlend(std::nullopt); });
    });
}

} // namespace vremix::clock
