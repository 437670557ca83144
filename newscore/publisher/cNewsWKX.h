#pragma once
// The web content publisher of a news database object, which creates it,
// owns it and hands it out through its WKX property. Publishing joins this
// class with the publisher; until then it knows its owner.

namespace newscore {

class cNewsDB;

class cNewsWKX {
public:
    cNewsWKX() = default;
    cNewsWKX(const cNewsWKX &) = delete;
    cNewsWKX &operator=(const cNewsWKX &) = delete;

    cNewsDB *NewsDB() const { return m_newsDB; }

private:
    friend class cNewsDB;
    // Stores the owner (null clears it).
    void setNewsDB(cNewsDB *newsDB) { m_newsDB = newsDB; }

    cNewsDB *m_newsDB = nullptr;
};

} // namespace newscore
