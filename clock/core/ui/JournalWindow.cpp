#include "clock/core/ui/JournalWindow.h"

#include "common/ui/Controls.h"
#include "common/ui/FixedColours.h"
#include "common/IniFile.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QScreen>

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
    m_sections->setFixedWidth(m_sections->fontMetrics().horizontalAdvance(QStringLiteral("00.00.0000000")) + 24);

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_sections);
    layout->addWidget(m_lines, 1);

    m_sections->addItems(IniFile(m_path).sections());
    connect(m_sections, &QListWidget::currentTextChanged, this, &JournalWindow::showSection);

    resize(560, 420);
    if (const QScreen *s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

void JournalWindow::showSection(const QString &section)
{
    // Read afresh: the clock may have written since the window opened.
    const IniFile ini(m_path);
    m_lines->clear();
    for (const QString &key : ini.keys(section))
        m_lines->addItem(key + u'=' + ini.readString(section, key, QString()));
}

} // namespace vremix::clock
