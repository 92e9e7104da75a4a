/*
 * Builds the journal viewer. The section names of the INI file at the given path fill the left
 * list, and choosing one reads that section's key=value lines into the right list. The window
 * sizes itself once, at construction, from the widest line and the longest list in the file. That
 * size is kept above a minimum and within 90% of the primary screen, where it is centred.
 */
#include "clock/core/ui/JournalWindow.h"

#include "common/IniFile.h"
#include "common/ui/Controls.h"
#include "common/ui/FixedColours.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QScreen>
#include <QStyle>

#include <algorithm>

namespace vremix::clock {
namespace {

void styleList(QListWidget *list)
{
    QFont f(QStringLiteral("Arial"));
    f.setBold(true);
    list->setFont(f);
    setFixedColours(list, QColor(0xE0, 0xE0, 0xE0), Qt::black);
}

} // namespace

JournalWindow::JournalWindow(const QString &journalPath, QWidget *parent)
    : ToolWindow(windowName(), parent), m_path(journalPath), m_sections(new QListWidget(this)),
      m_lines(new QListWidget(this))
{
    setWindowTitle(windowName());
    setWindowFlag(Qt::Dialog, true);
    ui::named(m_sections, "days", QStringLiteral("Дни"));
    ui::named(m_lines, "events", QStringLiteral("События"));
    styleList(m_sections);
    styleList(m_lines);
    // The width fits a sample section name plus 24 pixels of frame and scrollbar slack.
    m_sections->setFixedWidth(
        m_sections->fontMetrics().horizontalAdvance(QStringLiteral("00.00.0000000")) + 24);

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_sections);
    layout->addWidget(m_lines, 1);

    const IniFile ini(m_path);
    const QStringList sections = ini.sections();
    m_sections->addItems(sections);
    // Each change of the current section reloads the right list through showSection.
    connect(m_sections, &QListWidget::currentTextChanged, this, &JournalWindow::showSection);

    // Sized to what the journal holds: its widest line and its longest list,
    // within the screen.
    const QFontMetrics fm(m_lines->font());
    // The width starts from a sample line so that a near-empty journal still gets a usable width.
    // The rows start at the section count, since the left list has that many entries.
    int widest = fm.horizontalAdvance(QStringLiteral("00:00:00=Выключение компьютера >user<"));
    qsizetype rows = sections.size();
    for (const QString &section : sections) {
        const QStringList keys = ini.keys(section);
        rows = std::max(rows, keys.size());
        for (const QString &key : keys)
            widest = std::max(widest,
                              fm.horizontalAdvance(key + u'=' + ini.readString(section, key, {})));
    }
    const QMargins margins = layout->contentsMargins();
    const int frame =
        2 * m_lines->frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 8;
    QSize wanted(m_sections->width() + layout->spacing() + widest + frame + margins.left() +
                     margins.right(),
                 int(std::min<qsizetype>(rows, 1000)) * fm.height() + frame + margins.top() +
                     margins.bottom());
    // The minimum is 360 by 240. With a screen, the cap is 90% of its available area: for example,
    // 1920x1040 allows at most 1728x936.
    wanted = wanted.expandedTo(QSize(360, 240));
    if (const QScreen *s = QGuiApplication::primaryScreen()) {
        const QRect area = s->availableGeometry();
        wanted = wanted.boundedTo(area.size() * 9 / 10);
        resize(wanted);
        move(area.center() - rect().center());
    } else {
        resize(wanted);
    }
}

void JournalWindow::showSection(const QString &section)
{
    // Read afresh: the clock may have written since the window opened.
    const IniFile ini(m_path);
    // The list is cleared first, so an empty or missing section leaves the right list empty.
    m_lines->clear();
    for (const QString &key : ini.keys(section))
        m_lines->addItem(key + u'=' + ini.readString(section, key, QString()));
}

} // namespace vremix::clock
