#pragma once

#include "common/ui/ToolWindow.h"

#include <functional>

class QListWidget;

namespace vremix::clock {

// "Выбор шкуры": clicking a name applies that skin at once; "Ok!" keeps it,
// "Отмена" goes back to the skin the window opened with.
class SkinChooser : public ToolWindow
{
    Q_OBJECT
public:
    SkinChooser(const QStringList &names, const QString &current,
                std::function<void(const QString &)> apply, QWidget *parent = nullptr);

    static QString windowName() { return QStringLiteral("Выбор шкуры"); }
    QListWidget *list() const { return m_list; }
    void accept();
    void cancel();

private:
    QString m_original;
    std::function<void(const QString &)> m_apply;
    QListWidget *m_list;
};

} // namespace vremix::clock
