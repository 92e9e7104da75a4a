#pragma once

#include "clock/systools/logic/WallpaperList.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace vremix::systools {

class WallpaperChanger;

// The tab "Обои" of the window "Разное": the list of pictures with its
// preview, the folders and files it is made of, and the changer's settings.
// The list reaches the file only by "Сохранить список"; the settings go to
// the changer when the window closes (takeOver()).
class WallpaperTab : public QWidget
{
    Q_OBJECT
public:
    struct Dialogs
    {
        // Picture files to add; empty when cancelled.
        std::function<QStringList(QWidget *parent)> chooseFiles;
        // A folder, starting at `start`; empty when cancelled.
        std::function<QString(QWidget *parent, const QString &start)> chooseFolder;
    };

    WallpaperTab(WallpaperChanger &changer, Dialogs dialogs = {}, QWidget *parent = nullptr);
    static QString caption() { return QStringLiteral("Обои"); }
    static QString fileFilter();

    // The page's values into the changer's memory, "Всего" from the file.
    void takeOver();

    QStringList entries() const;
    QListWidget *list() const { return m_list; }
    QLabel *preview() const { return m_preview; }
    QLabel *totalLabel() const { return m_total; }
    // Ends once the folder walk of "Добавить" has put its pictures in.
    bool isAdding() const { return m_adding; }

    // The filters of "Добавить файлы", and what the folder boxes offer.
    static Dialogs systemDialogs();

signals:
    void folderAdded(int count);
    void previewShown();

private:
    void showSettings(const WallpaperSettings &settings);
    void addFolder();
    void addFiles();
    void removeEntry();
    void clearList();
    void saveList();
    void setAsWallpaper();
    void showPreview();
    void updateTotal();

    WallpaperChanger &m_changer;
    Dialogs m_dialogs;
    QListWidget *m_list;
    QLabel *m_total;
    QLabel *m_preview;
    QCheckBox *m_activeOn;
    QLineEdit *m_activeFolder;
    QLineEdit *m_addFolder;
    QCheckBox *m_subfolders;
    QPushButton *m_add;
    QRadioButton *m_centre;
    QRadioButton *m_tile;
    QRadioButton *m_stretch;
    QCheckBox *m_atStart;
    QCheckBox *m_every;
    QSpinBox *m_minutes;
    QCheckBox *m_inOrder;
    QCheckBox *m_keepSize;
    QSpinBox *m_last;
    bool m_adding = false;
    int m_previewSerial = 0;
};

} // namespace vremix::systools
