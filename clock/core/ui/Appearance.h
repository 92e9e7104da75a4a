#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace vremix {
class SkinLibrary;
}

namespace vremix::clock {

struct ClockContext;
class StripLook;
class ToolWindowHost;

// The look of the clock: skin, font, text and panel colours, themes and
// transparency, with the items of the "Внешний вид" menu.
class Appearance : public QObject
{
    Q_OBJECT
public:
    // The font and colour dialogs; nullopt when the user cancels.
    using ChooseFont = std::function<std::optional<QFont>(const QFont &)>;
    using ChooseColour = std::function<std::optional<QColor>(const QColor &)>;

    // Chooses the skin of the settings; the strip takes its rules as it is
    // attached, the other windows when the first of them shows.
    Appearance(const ClockContext &ctx, ToolWindowHost &tools, ChooseFont chooseFont,
               ChooseColour chooseColour, QObject *parent = nullptr);
    ~Appearance() override;

    // The strip follows the look from now on: font, colours, outline, opacity.
    void attach(StripLook &strip);

    // The skin by name; an unknown name falls back to the default skin.
    void applySkinByName(const QString &name);
    // Until a window or box other than the strip shows, only the strip
    // carries the skin: the whole sheet costs an idle clock a megabyte.
    void styleWholeProgram();
    bool isWholeProgramStyled() const { return m_wholeProgram; }
    int skinRadius() const { return m_skinRadius; }
    const SkinLibrary &skins() const { return *m_skins; }

private:
    void selectSkin(const QString &name);
    void applyStyleSheet();
    void applyTheme();
    void applyColours();
    void applyShape();
    void chooseClockFont();
    void chooseTextColour();
    void toggleColourAsTheme();
    void chooseBackground();
    void toggleTransparency();
    void openTransparencySetup();
    int storedTransparencyLevel() const;
    void setBlend(std::optional<int> level);

    const ClockContext &m_ctx;
    ToolWindowHost &m_tools;
    ChooseFont m_chooseFont;
    ChooseColour m_chooseColour;
    StripLook *m_strip = nullptr;
    std::unique_ptr<SkinLibrary> m_skins;
    QColor m_skinText;   // the skin's clock text colour (colour type 2)
    QString m_skinSheet; // the active skin's style sheet
    int m_skinRadius = 0;
    bool m_wholeProgram = false;
};

} // namespace vremix::clock
