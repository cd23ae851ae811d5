#pragma once

#include <string>

namespace quorrix {

// A feed record as the cells and lists see it, whichever feed it came from.
class ISceneInfo {
public:
    virtual ~ISceneInfo() = default;
    virtual int Id() const = 0;
    virtual const std::string& Preview() const = 0;
    virtual const std::string& Likes() const = 0;
    virtual bool IsLiked() const = 0;
    virtual void SetLikes(std::string likes) = 0;
    virtual void SetIsLiked(bool liked) = 0;
};

// The interface over a record's own fields preview_img, likes and is_liked (1 = liked).
template <class Record>
class SceneInfoFields : public ISceneInfo {
public:
    const std::string& Preview() const override { return record().preview_img; }
    const std::string& Likes() const override { return record().likes; }
    bool IsLiked() const override { return record().is_liked == 1; }
    void SetLikes(std::string likes) override { record().likes = std::move(likes); }
    void SetIsLiked(bool liked) override { record().is_liked = liked ? 1 : 0; }

private:
    const Record& record() const { return static_cast<const Record&>(*this); }
    Record& record() { return static_cast<Record&>(*this); }
};

}  // namespace quorrix
