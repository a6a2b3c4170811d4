-- wrk: results (updateRank) from players of a seeded board, each better or worse
-- than the stored one, so concurrent groups upsert the same rows.
local players = tonumber(os.getenv("GW_PLAYERS") or "1000000")
request = function()
  local id = "p" .. math.random(1, players)
  return wrk.format("GET", "/gravewick/updateRank.php?id=" .. id .. "&name=x&level=" .. math.random(0, 30) ..
    "&type=" .. math.random(0, 3) .. "&score=" .. math.random(0, 5000000) .. "&kill=" .. math.random(0, 3000) ..
    "&time=" .. math.random(0, 7200))
end
