#pragma once
// Makes review clients. Creating one may throw std::runtime_error (the
// store is missing), as a phone's service does.
#include <memory>

#include "engine/services/ReviewClient.h"

namespace engine {

class ReviewService {
public:
    virtual ~ReviewService() = default;
    virtual std::unique_ptr<ReviewClient> CreateClient() = 0;
};

}  // namespace engine
