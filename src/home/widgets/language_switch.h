#pragma once

#include <QString>
#include <QWidget>
#include <functional>

namespace corvane {

// "En" and "Tr": the current language's button is disabled and shown selected; pressing
// the other switches every text of the launcher and stores the choice.
class LanguageSwitch : public QWidget {
    Q_OBJECT

public:
    LanguageSwitch(const QString& language, std::function<void(QString code)> setLanguage, QWidget* parent = nullptr);
};

}  // namespace corvane
