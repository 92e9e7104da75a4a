#pragma once

#include <QByteArray>
#include <QColor>
#include <QRegion>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

class QApplication;

namespace vremix {

// A skin is a Qt style sheet plus what the clock window needs besides it: the
// colours of its text and panel and the corner radius of its outline.
struct Skin
{
    QString name;
    QString styleSheet;
    QColor textColor;
    QColor panelColor;
    int cornerRadius = 0;
};

// The clock's colours when a skin says nothing usable: the plain look's.
inline constexpr QRgb kPlainTextColor = 0xff000000;
inline constexpr QRgb kPlainPanelColor = 0xfff0f0f0;

// Reads a skin from the text of a .qss file. Its first comment may carry the
// metadata, e.g. "/* vremix-skin: name=Pulsar; text=#e8f4ff; panel=#1b2a3a; radius=6 */":
// keys are compared without regard to letter case, unknown keys are ignored, and a
// later key overrides an earlier one. A missing or empty name gives fallbackName.
// A missing or unreadable colour is replaced by one that stays readable against
// the other (black or white text, light or dark grey panel); a bad radius is 0.
// Such a skin is still used, because its style sheet is fine; what was replaced
// is added to problems, if given, so it can be reported.
Skin parseSkin(const QString &text, const QString &fallbackName, QStringList *problems = nullptr);

// The same for a file's bytes, which must be UTF-8 (a leading BOM is skipped).
// Bytes that are not UTF-8 are refused: a sheet read as something else would
// style the windows with garbage.
std::optional<Skin> parseSkinFile(const QByteArray &utf8, const QString &fallbackName,
                                  QStringList *problems = nullptr);

// Sets the skin's style sheet on the whole application; an empty sheet gives
// the plain look.
void applySkin(QApplication &app, const Skin &skin);

// The outline of a window of the given size with corners rounded by radius,
// made of whole pixels: a pixel belongs to it when its centre lies inside the
// rounded rectangle. The radius is limited to half the shorter side; 0 gives
// the whole rectangle.
QRegion roundedWindowRegion(QSize size, int radius);

} // namespace vremix
