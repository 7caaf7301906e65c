#pragma once

#include <QDialog>

#include <optional>

class QLineEdit;
class QListWidget;
class TVvoMap;

// Finds a place of the map by its name as the user types it (letter case and diacritics aside).
class TVvoDlgHledatMisto : public QDialog
{
    Q_OBJECT
public:
    explicit TVvoDlgHledatMisto(const TVvoMap& map, QWidget* parent = nullptr);

    std::optional<int> ChosenPlace() const;

private:
    void Search(const QString& text);

    const TVvoMap& m_map;
    QLineEdit* m_text;
    QListWidget* m_found;
};
