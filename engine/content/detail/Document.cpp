#include "engine/content/detail/Document.h"

#include <vector>

namespace engine::content_detail {

namespace {

// Where the parser is, as the catalogue names fields ("tiers[2].price"), so a
// value the parser itself refuses (a number beyond a double) can be placed.
class ParsePosition {
public:
    bool Event(int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        using E = nlohmann::json::parse_event_t;
        switch (event) {
        case E::object_start:
            Element();
            _frames.push_back({false, -1, {}});
            break;
        case E::array_start:
            Element();
            _frames.push_back({true, -1, {}});
            break;
        case E::object_end:
        case E::array_end:
            if (!_frames.empty()) _frames.pop_back();
            break;
        case E::key:
            if (!_frames.empty() && parsed.is_string()) _frames.back().key = parsed.get<std::string>();
            break;
        case E::value: Element(); break;
        }
        return true;
    }

    // The value being parsed now.
    std::string Path() const {
        std::string p;
        for (size_t i = 0; i < _frames.size(); ++i) {
            const Frame& f = _frames[i];
            if (f.array) {
                // The innermost array's element being parsed has not started yet.
                const long index = i + 1 == _frames.size() ? f.index + 1 : f.index;
                // Appended piece by piece: GCC 12 misreads the chained temporaries as overlapping copies.
                p += '[';
                p += std::to_string(index);
                p += ']';
            } else if (!f.key.empty()) {
                if (!p.empty()) p += '.';
                p += f.key;
            }
        }
        return p.empty() ? "(document)" : p;
    }

private:
    struct Frame {
        bool array;
        long index; // last element started
        std::string key;
    };
    void Element() {
        if (!_frames.empty() && _frames.back().array) ++_frames.back().index;
    }
    std::vector<Frame> _frames;
};

std::string WithoutPrefix(const std::string& what) {
    // e.what() reads "[json.exception.parse_error.101] parse error at line 3, column 5: ..."
    const auto at = what.find("] ");
    return at == std::string::npos ? what : what.substr(at + 2);
}

} // namespace

std::shared_ptr<const Document> ParseDocument(const std::string& text, const std::string& file, std::string& error) {
    auto doc = std::make_shared<Document>();
    doc->file = file;
    ParsePosition position;
    try {
        doc->root = nlohmann::json::parse(
            text,
            [&position](int depth, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
                return position.Event(depth, event, parsed);
            },
            true, /*ignore_comments=*/true);
    } catch (const nlohmann::json::parse_error& e) {
        error = file + ": " + WithoutPrefix(e.what());
        return nullptr;
    } catch (const nlohmann::json::exception& e) {
        // Out of range while parsing: a number too large for a double ("1e400").
        error = file + ": " + position.Path() + ": " + WithoutPrefix(e.what());
        return nullptr;
    }
    return doc;
}

} // namespace engine::content_detail
