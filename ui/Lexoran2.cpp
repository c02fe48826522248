// The window program: the dictionary, the anagram searcher, the main window
// and the chooser's host, created in that order and kept until exit.

#include <QApplication>
#include <QScreen>

#include "DicForm.h"
#include "ProgramIcon.h"
#include "QtPlatform.h"
#include "U_Lexoran2.h"
#include "UDict.h"
#include "USearchAnagrams.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Every window of the program, and the task bar, show the icon; the
  // desktop entry's name lets a desktop match the windows to the entry.
  QApplication::setWindowIcon(lexoran::ProgramIcon());
  QGuiApplication::setDesktopFileName(QStringLiteral("lexoran2"));

  lexoran::TDic Dictionary;
  lexoran::TSearchAnagrams AnagramSearcher(Dictionary);
  lexoran::QtPlatform platform;
  lexoran::TWordCompleteForm WordCompleteForm(Dictionary, AnagramSearcher, platform);
  lexoran::TDicForm DicForm;
  platform.SetOwner(&WordCompleteForm);
  platform.SetChooserHost(&DicForm);

  QRect frame = WordCompleteForm.frameGeometry();
  frame.moveCenter(WordCompleteForm.screen()->availableGeometry().center());
  WordCompleteForm.move(frame.topLeft());
  WordCompleteForm.show();
  // Without a window manager nothing else gives the window the focus, and
  // the first activation is what loads the dictionary.
  WordCompleteForm.activateWindow();
  return app.exec();
}
