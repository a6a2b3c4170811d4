-- wrk: updateRank of random players of a seeded board; about one in four improves a value.
local players = tonumber(os.getenv("GW_PLAYERS") or "1000000")
request = function()
  return wrk.format("GET", "/gravewick/updateRank.php?id=p" .. math.random(1, players) .. "&name=x&level=" ..
    math.random(1, 30) .. "&type=" .. math.random(0, 3) .. "&score=" .. math.random(0, 6000000) .. "&kill=" ..
    math.random(0, 3500) .. "&time=" .. math.random(0, 8000))
end
