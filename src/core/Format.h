#pragma once

#include <QString>
#include <initializer_list>
#include <variant>

namespace pebra {

// One argument of format(): an integer for "%d" or a text for "%@".
class FormatArg {
 public:
  FormatArg(int v) : m_value(qint64(v)) {}
  FormatArg(long v) : m_value(qint64(v)) {}
  FormatArg(long long v) : m_value(qint64(v)) {}
  FormatArg(unsigned v) : m_value(qint64(v)) {}
  FormatArg(const QString& v) : m_value(v) {}
  FormatArg(const char* v) : m_value(QString::fromUtf8(v)) {}

  QString text() const;

 private:
  std::variant<qint64, QString> m_value;
};

// Fills the "%d" and "%@" placeholders of pattern with args, left to right, in
// one pass: an argument's own text is never scanned again, so a value holding
// "%@" or "%2" stays as it is. "%%" gives "%". A placeholder without an
// argument is left as written; surplus arguments are ignored.
QString format(const QString& pattern, std::initializer_list<FormatArg> args);

}  // namespace pebra
