-- wrk: readRankList of random players of a seeded board, all three types.
local players = tonumber(os.getenv("GW_PLAYERS") or "1000000")
request = function()
  return wrk.format("GET", "/gravewick/readRankList.php?id=p" .. math.random(1, players) .. "&option=" .. math.random(0, 2))
end
