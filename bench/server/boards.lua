-- wrk script: the leaderboard page's JSON API, every board of today and yesterday in turn.
local targets = {}
for _, day in ipairs({"today", "yesterday"}) do
  for type = 0, 2 do
    targets[#targets + 1] = "/api/v1/boards/" .. day .. "?type=" .. type
  end
end
local n = 0
request = function()
  n = n + 1
  return wrk.format("GET", targets[(n % #targets) + 1])
end
