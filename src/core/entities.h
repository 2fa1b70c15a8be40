// Entity records (plain fields, no behaviour) and the object lists that hold
// them. A list is a ring of links around a sentinel; removing a record unlinks
// its link but leaves the link's forward reference in place, so a walk that
// holds the link carries on with whatever is still in the list.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

template <typename T>
class TList {
public:
    struct Link {
        std::shared_ptr<T> record;
        std::shared_ptr<Link> next;
        Link* prev = nullptr;
    };

    TList() : sentinel_(std::make_shared<Link>()) {
        sentinel_->next = sentinel_;
        sentinel_->prev = sentinel_.get();
    }
    ~TList() {
        Clear();
        sentinel_->next.reset();  // break the ring so the sentinel is freed
    }
    TList(const TList&) = delete;
    TList& operator=(const TList&) = delete;

    // Appends just before the sentinel.
    void AddLast(std::shared_ptr<T> record) {
        auto link = std::make_shared<Link>();
        link->record = std::move(record);
        Link* last = sentinel_->prev;
        link->prev = last;
        link->next = last->next;  // the sentinel
        sentinel_->prev = link.get();
        last->next = link;
    }

    // Unlinks the first link holding this very record; 1 when found.
    int Remove(const std::shared_ptr<T>& record) { return Remove(record.get()); }
    int Remove(const T* record) {
        for (Link* l = sentinel_->next.get(); l != sentinel_.get(); l = l->next.get()) {
            if (l->record.get() == record) {
                Unlink(l);
                return 1;
            }
        }
        return 0;
    }

    void Clear() {
        while (sentinel_->next.get() != sentinel_.get()) Unlink(sentinel_->next.get());
    }

    int Count() const {
        int n = 0;
        for (Link* l = sentinel_->next.get(); l != sentinel_.get(); l = l->next.get()) ++n;
        return n;
    }
    bool IsEmpty() const { return sentinel_->next.get() == sentinel_.get(); }

    // The walk: hands out the current link's record and moves on before the
    // record is processed; a cleared record is handed out as null.
    class Walk {
    public:
        explicit Walk(const TList& list) : sentinel_(list.sentinel_.get()), position_(list.sentinel_->next) {}
        bool HasNext() const { return position_.get() != sentinel_; }
        std::shared_ptr<T> NextObject() {
            std::shared_ptr<T> record = position_->record;
            position_ = position_->next;
            return record;
        }

    private:
        const Link* sentinel_;
        std::shared_ptr<Link> position_;
    };
    Walk ObjectEnumerator() const { return Walk(*this); }

    // Runs body(record) for every record of a walk, passing over cleared links.
    template <typename F>
    void ForEach(F&& body) const {
        for (Walk w(*this); w.HasNext();) {
            if (std::shared_ptr<T> record = w.NextObject()) body(record);
        }
    }

private:
    void Unlink(Link* l) {
        std::shared_ptr<Link> keep = l->prev->next;  // the owning reference to l
        l->prev->next = l->next;
        l->next->prev = l->prev;
        l->record.reset();
        // l keeps its forward reference for walks that still hold it.
    }

    std::shared_ptr<Link> sentinel_;
};

struct enemies {
    float x = 0, y = 0;
    float angle = 0;
    int32_t EnemyType = 0;
    int32_t Stage = 0;
    float speed = 0;
    float speedx = 0, speedy = 0;
    float SpeedMultiplier = 0;
    int32_t radius = 0;
    int32_t PursuitMode = 0;
    int32_t FireDelay = 0;
    float hitspeedx = 0, hitspeedy = 0;
    int32_t hitbounces = 0;
    float RotationPatch = 0;
    int32_t ExitDelay = 0;
};

struct bigenemies {
    float x = 0, y = 0;
    float angle = 0;
    int32_t EnemyType = 0;
    float speed = 0;
};

struct bullets {
    float x = 0, y = 0;
    float xspeed = 0, yspeed = 0;
    float angle = 0;
};

struct enemybullets {
    float x = 0, y = 0;
    float xspeed = 0, yspeed = 0;
    float angle = 0;
};

struct Blips {
    int32_t x = 0, y = 0;
    int32_t life = 0;
    float angle = 0;
    float speed = 0;
    float fade = 0;
    float size = 0;
    int32_t r = 0, g = 0, b = 0;
    int32_t WhichOne = 0;
};

struct enemyexplode {
    float x = 0, y = 0;
    float a = 0;
    float xs = 0, ys = 0;
    float dist = 0;
    float life = 0;
    int32_t color = 0;
};

struct playerexplode {
    float x = 0, y = 0;
    float a = 0;
    float xs = 0, ys = 0;
    float dist = 0;
    float alpha = 0;
    int32_t color = 0;
};

struct frags {
    float x = 0, y = 0;
    float xs = 0, ys = 0;
    int32_t nummer = 0;
    float angle = 0;
    int32_t dir = 0;
    float alpha = 0;
};

struct BigExplosion {
    float x = 0, y = 0;
    float angle = 0;
    float speed = 0;
};

struct thrust {
    float x = 0, y = 0;
    float alpha = 0;
    int32_t color = 0;
};

struct swirl {
    float x = 0, y = 0;
    float angle = 0;
    float length = 0;
    int32_t color = 0;
    int32_t vectors1 = 0;
    int32_t vectors2 = 0;
};

struct letters {
    float fromx = 0, fromy = 0, tox = 0, toy = 0, orgx = 0, orgy = 0;
    float zoom = 0;
    float angle = 0;
    int32_t first = 0, last = 0;
    float plusx = 0, plusy = 0;
    float minusx = 0, minusy = 0;
};

struct stars {
    float x = 0, y = 0;
    float speed = 0;
    float angle = 0;
    float dist = 0;
    int32_t color = 0;
};

struct stars2 {
    float x = 0, y = 0;
    float speed = 0;
    float angle = 0;
    float dist = 0;
    int32_t color = 0;
};

// Declared kinds that nothing creates.
struct AudioDriverStrings {
    std::string Name;
};
struct Explosions {
    int32_t x = 0, y = 0, life = 0;
    float angle = 0, speed = 0, fade = 0, size = 0;
    int32_t r = 0, g = 0, b = 0;
};

extern TList<bullets> BulletsList;
extern TList<enemybullets> EnemyBulletsList;
extern TList<enemies> EnemiesList;
extern TList<bigenemies> BigEnemiesList;
extern TList<Blips> BlipsList;
extern TList<stars> StarsList;
extern TList<stars2> Stars2List;
extern TList<swirl> SwirlList;
extern TList<letters> LettersList;
extern TList<BigExplosion> BigExplosionList;
extern TList<frags> FragsList;
extern TList<playerexplode> PlayerExplodeList;
extern TList<enemyexplode> EnemyExplodeList;
extern TList<thrust> ThrustList;

// Empties the lists of a game (not the stars, letters or thrust dots).
void ClearGameLists();

// Name and current length of each of the 14 lists, in creation order.
struct ListInfo {
    const char* name;
    int (*count)();
};
const ListInfo* AllLists(int& n);
