// The notice shown while the online sync blocks. Leading blanks matter: the
// text grid places every character.
#include "frontend/scorepage.h"

const DataItem SyncNoticeData[] = {
    DataString("the game is now attempting to sync"),
    DataString("your score with the online server."),
    DataString(""),
    DataString(" this shouldn't take more than a"),
    DataString(" second, but if the game appears"),
    DataString(" to lock up,just leave it be for"),
    DataString("  about 40 seconds and it will"),
    DataString("     automatically continue."),
    DataString(" "),
    DataString("this happens if your firewall blocks"),
    DataString("  the games access to the internet."),
    DataString(" Allow the game to go online and"),
    DataString(" you won't see this message for "),
    DataString("    more than a second or so."),
    DataString("#"),
};
