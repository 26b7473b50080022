#pragma once

#include <QCheckBox>
#include <QDate>
#include <QDateTimeEdit>
#include <QTime>
#include <QWidget>
#include <memory>

// A date or a time of day in the user's long date (or time) format. With its box, the
// box in front says whether the picker holds a value at all: cleared, the picker is empty
// and its edit cannot be changed. Without the box it always holds a value.
class CDatePicker : public QWidget {
public:
    enum class EKind { Date, Time };

    CDatePicker(EKind kind, bool withBox, QWidget* parent);
    ~CDatePicker() override;

    EKind Kind() const { return m_kind; }
    bool HasValue() const;
    // A null date (or time) empties a picker with a box; one without keeps its value.
    void SetDate(const QDate& date);
    void SetTime(const QTime& time);
    // Null while the picker is empty.
    QDate Date() const;
    QTime Time() const;

    QDateTimeEdit& Edit() { return m_edit; }
    // Null without the box.
    QCheckBox* Box() { return m_box.get(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The edit takes input only while the picker holds a value.
    void FollowBox();
    void SetHasValue(bool has);

    EKind m_kind;
    std::unique_ptr<QCheckBox> m_box;
    QDateTimeEdit m_edit;
};
