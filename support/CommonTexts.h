#pragma once

#include <QList>
#include <QString>
#include <QStringView>

namespace tallyport {

// The button and caption texts that every program of the family shares ("sZamknij", "sAnuluj",
// ...), with their built-in Polish values until a language file supplies others. An "&" marks a
// caption's accelerator letter.
class CommonTexts {
public:
    struct Text {
        QString name;
        QString value;
    };

    CommonTexts();

    // In the order the language file's section "Main" lists them.
    const QList<Text>& all() const { return m_texts; }
    // Empty for a name that is not a common text.
    QString text(QStringView name) const;
    void setText(QStringView name, const QString& value);

private:
    QList<Text> m_texts;
};

}  // namespace tallyport
