/*
 * Defines the global object lists, empties those that belong to a game, and reports the length of
 * each by name. The lists start out empty and need no set-up call.
 */
#include "core/entities.h"

TList<bullets> BulletsList;
TList<enemybullets> EnemyBulletsList;
TList<enemies> EnemiesList;
TList<bigenemies> BigEnemiesList;
TList<Blips> BlipsList;
TList<stars> StarsList;
TList<stars2> Stars2List;
TList<swirl> SwirlList;
TList<letters> LettersList;
TList<BigExplosion> BigExplosionList;
TList<frags> FragsList;
TList<playerexplode> PlayerExplodeList;
TList<enemyexplode> EnemyExplodeList;
TList<thrust> ThrustList;

// May run while one of these lists is being walked: the walk holds its link, gets null for the
// cleared records and ends at the sentinel.
void ClearGameLists() {
    BulletsList.Clear();
    EnemiesList.Clear();
    EnemyBulletsList.Clear();
    BigEnemiesList.Clear();
    BlipsList.Clear();
    EnemyExplodeList.Clear();
    SwirlList.Clear();
    BigExplosionList.Clear();
    FragsList.Clear();
    PlayerExplodeList.Clear();
}

const ListInfo* AllLists(int& n) {
// The lists are globals, so the lambda captures nothing and converts to the plain function pointer
// in ListInfo; it counts anew on each call.
#define VARNOL_LIST(L) {#L, [] { return L.Count(); }}
    static const ListInfo kLists[] = {
        VARNOL_LIST(BulletsList),       VARNOL_LIST(EnemyBulletsList), VARNOL_LIST(EnemiesList),
        VARNOL_LIST(BigEnemiesList),    VARNOL_LIST(BlipsList),        VARNOL_LIST(StarsList),
        VARNOL_LIST(Stars2List),        VARNOL_LIST(SwirlList),        VARNOL_LIST(LettersList),
        VARNOL_LIST(BigExplosionList),  VARNOL_LIST(FragsList),        VARNOL_LIST(PlayerExplodeList),
        VARNOL_LIST(EnemyExplodeList),  VARNOL_LIST(ThrustList),
    };
#undef VARNOL_LIST
    n = static_cast<int>(sizeof kLists / sizeof kLists[0]);
    return kLists;
}
