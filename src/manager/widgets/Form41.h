#pragma once

#include <QWidget>

class QLineEdit;

namespace quorlen {

class CourseRename;

// The rename window "课程改名": the new name of one lesson.
class Form41 final : public QWidget
{
    Q_OBJECT
public:
    explicit Form41(CourseRename &rename, QWidget *parent = nullptr);

    void showWindow();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    CourseRename &m_rename;
    QLineEdit *m_name = nullptr;
    bool m_hiding = false;
};

} // namespace quorlen
