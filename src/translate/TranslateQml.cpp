/*
 * Registers the QML types of the page and the card in module Pebra 1.0, once per process however
 * often it is called. QML can create the page itself, while the card's state and content reach it
 * only as objects made in C++.
 */
#include <QtQml/qqml.h>

#include "app/QmlTypes.h"
#include "translate/QuickTranslateContent.h"
#include "translate/QuickTranslateState.h"
#include "translate/TranslatePage.h"

namespace pebra {

// The translation page's and the quick-translate card's types.
void registerTranslateQmlTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  qmlRegisterType<TranslatePage>("Pebra", 1, 0, "TranslatePage");
  qmlRegisterUncreatableType<QuickTranslateState>("Pebra", 1, 0, "QuickTranslateState",
                                                  QStringLiteral("The popup makes its state"));
  qmlRegisterUncreatableType<QuickTranslateContent>("Pebra", 1, 0, "QuickTranslateContent",
                                                    QStringLiteral("The popup makes its content"));
}

}  // namespace pebra
